#pragma once

#include "render/dx/DxDevice.h"

#include <windows.h>
#include <d3d9.h>

#include <memory>
#include <string>
#include <vector>

class CSetting;

namespace dx {
class CRenderResources;
}

namespace fvt {

class CAnchorMsg;
class CLayout;
class CTarget;
class CTargetTextureRange;
class IMsgBand;

// What the renderers draw for and on: the main view implements it, tests
// give their own. Later renderers add what they read.
class CScene
{
public:
    virtual const dx::DeviceHandle& GetDevice() const = 0;
    virtual SIZE GetBackBufferSize() const = 0;
    virtual D3DFORMAT GetBackBufferFormat() const = 0;
    virtual dx::CRenderResources& GetRenderResources() const = 0;
    virtual HWND GetWindow() const = 0;
    virtual RECT GetClientRect() const = 0;
    virtual int GetDpi() const = 0;
    // The index range of the shown list whose targets may hold textures; the
    // renderers widen it for every target they draw.
    virtual CTargetTextureRange& GetTextureRange() const = 0;
    // The current root settings (IDS_INTERNAL_ERROR while none is published).
    CSetting& GetSetting() const;
    // Whether the current layout runs from right to left; the wipe mirrors
    // its direction by it. A scene without a layout reads left to right.
    virtual bool IsLayoutFromRight() const { return false; }
    // The zoom anchor of a drag-zoom: its type (an AnchorType), its point
    // (false while no drag-zoom runs) and its text panel. A scene that
    // shows no anchor keeps these.
    virtual int GetAnchorType() const { return 0; }
    virtual bool GetAnchorPoint(POINT& point) const;
    virtual CAnchorMsg* GetAnchorMsg() const { return nullptr; }
    // The target with the keyboard focus; empty for none.
    virtual std::shared_ptr<CTarget> GetFocusedTarget() const;
    // The layout on screen, which may differ from the one being drawn
    // during a motion; empty before the first one.
    virtual std::shared_ptr<CLayout> GetCurrentLayout() const;
    // The message band; null while the view has none.
    virtual IMsgBand* GetMsgBand() const { return nullptr; }
    // The play panel's auto-scroll directions while the slideshow plays;
    // null otherwise.
    virtual const std::vector<DWORD>* GetPlayScrollDirs() const { return nullptr; }
    // Shows text in the view's transient popup unless its context menu is
    // open; type is the popup's message type.
    virtual void ShowInstantMsg(const std::wstring& text, UINT type) const;
    // The type of the notices that report a changed setting.
    static constexpr UINT kPopupNoticeType = 16;

protected:
    ~CScene() = default;
};

// One renderer of the view's tree; every operation runs on the
// user-interface thread inside the view's paint and frame tick.
class CRenderer
{
public:
    virtual ~CRenderer() = default;

    // now: milliseconds of the multimedia clock; cursor: view coordinates.
    // True when the picture changed and a redraw is needed.
    virtual bool Update(DWORD now, POINT cursor);
    // Draws every target the layout covers, first to last.
    void Draw(CScene& scene, const CLayout& layout, bool quality);
    // Draws the targets from, from + step, ... up to but excluding to.
    virtual void DrawCells(CScene& scene, const CLayout& layout, bool quality, int from, int to, int step) = 0;
    virtual void DrawBackground(CScene& scene, const CLayout& layout, bool quality);
    // Drops textures and other device objects; they are made again on use.
    virtual void ReleaseDeviceObjects();
};

}  // namespace fvt
