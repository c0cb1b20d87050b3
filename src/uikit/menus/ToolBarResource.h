#pragma once

#include "uikit/windows/Dpi.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <vector>

namespace WTL {
class CImageListWT;
}

// One TBBUTTON per entry of a toolbar resource: commands numbered by their
// image, separators 8 pixels wide.
class CTBButtonVector : public std::vector<TBBUTTON>
{
public:
    void Build(const WORD* entries, int count);
    // Throws std::out_of_range when no entry has the id.
    const TBBUTTON& GetByCommand(int id) const;
};

// A toolbar resource (RT_TOOLBAR) of the program: version, image width and
// height, entry count and the command ids (0 for a separator). Each command
// has an icon resource of the same id and the bitmap of the same id holds
// the images as one strip.
class CToolBarResource
{
public:
    CToolBarResource() = default;
    ~CToolBarResource();
    CToolBarResource(const CToolBarResource&) = delete;
    CToolBarResource& operator=(const CToolBarResource&) = delete;

    // False when the resource is missing or shorter than its entries.
    bool Load(UINT id);

    // The icons of the commands at the DPI pair (the program's DPI, 96
    // without one), in command order; false when an icon is missing.
    bool CreateImageList(std::shared_ptr<WTL::CImageListWT>& list, const CDpiPair* dpi) const;
    // The bitmap strip, masked by colour.
    bool CreateImageList(std::shared_ptr<WTL::CImageListWT>& list, COLORREF mask) const;
    // The image size at a DPI pair.
    SIZE GetImageSize(const CDpiPair* dpi) const;

    UINT GetId() const { return m_id; }
    int GetImageWidth() const { return m_data ? m_data[1] : 0; }
    int GetImageHeight() const { return m_data ? m_data[2] : 0; }
    int GetEntryCount() const { return m_data ? m_data[3] : 0; }
    int GetEntry(int index) const { return m_data[4 + index]; }
    const std::vector<WORD>& GetCommandIds() const { return m_commandIds; }
    // -1 when the id is not a command of the toolbar.
    int FindCommand(WORD id) const;
    const CTBButtonVector& GetButtons() const { return m_buttons; }

private:
    UINT m_id = 0;
    const WORD* m_data = nullptr;  // locked resource, lives with the module
    HBITMAP m_bitmap = nullptr;
    std::vector<WORD> m_commandIds;
    CTBButtonVector m_buttons;
};
