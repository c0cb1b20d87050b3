#pragma once

#include "atl/AtlWindow.h"

#include <windows.h>
#include <commctrl.h>

namespace WTL {

// The size of a band record the running common controls accept: the whole
// record from Windows 6.0 with common controls 6 on, else the record without
// the fields those added (older controls reject a record they do not know).
UINT GetReBarBandInfoSize() noexcept;

// The rebar control: the band calls the frame and its menu panel make.
class CReBarCtrlW : public ATL::CWindowW
{
public:
    CReBarCtrlW(HWND window = nullptr) noexcept : CWindowW(window) {}
    static const wchar_t* GetWndClassName() noexcept { return REBARCLASSNAMEW; }

    UINT GetBandCount() const noexcept { return static_cast<UINT>(Send(RB_GETBANDCOUNT)); }
    BOOL GetBandInfo(int index, REBARBANDINFOW* info) const noexcept
    {
        return static_cast<BOOL>(Send(RB_GETBANDINFOW, index, reinterpret_cast<LPARAM>(info)));
    }
    BOOL SetBandInfo(int index, const REBARBANDINFOW* info) noexcept
    {
        return static_cast<BOOL>(Send(RB_SETBANDINFOW, index, reinterpret_cast<LPARAM>(info)));
    }
    BOOL InsertBand(int index, const REBARBANDINFOW* info) noexcept
    {
        return static_cast<BOOL>(Send(RB_INSERTBANDW, index, reinterpret_cast<LPARAM>(info)));
    }
    BOOL SetBarInfo(REBARINFO* info) noexcept
    {
        return static_cast<BOOL>(Send(RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(info)));
    }
    int IdToIndex(UINT id) const noexcept { return static_cast<int>(Send(RB_IDTOINDEX, id)); }
    BOOL GetRect(int index, RECT* rect) const noexcept
    {
        return static_cast<BOOL>(Send(RB_GETRECT, index, reinterpret_cast<LPARAM>(rect)));
    }
    void GetBandBorders(int index, RECT* borders) const noexcept
    {
        Send(RB_GETBANDBORDERS, index, reinterpret_cast<LPARAM>(borders));
    }

    // A band's style, 0 for a band that does not exist.
    UINT GetBandStyle(int index) const noexcept;
    BOOL SetBandStyle(int index, UINT style) noexcept;
    // Fixes a band's child height: no minimum width, the minimum, current and
    // largest height all height, step 1. FALSE for a band that does not exist.
    BOOL SetBandChildHeight(int index, UINT height) noexcept;
    // Takes every band's gripper away for good; a band that never had the
    // always-gripper style gets it once first, else comctl32 keeps room for one.
    void RemoveGrippers() noexcept;

private:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
};

// How AddSimpleReBarBandCtrl inserts a child window as the rebar's last band.
struct CSimpleBand
{
    UINT m_id = 0;
    const wchar_t* m_title = nullptr;
    bool m_newRow = false;
    // The band's width; 0: the child's width.
    int m_width = 0;
    // The band never gets narrower than its child.
    bool m_fullWidthAlways = false;
};

// Inserts the child as a band with a child edge, as high as the child at
// least. A toolbar child hides the buttons that do not fit, which the band's
// chevron lists instead; its ideal width is up to its last button.
BOOL AddSimpleReBarBandCtrl(HWND rebar, HWND child, const CSimpleBand& band) noexcept;

}  // namespace WTL
