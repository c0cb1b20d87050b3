#pragma once

#include "atl/AtlWin.h"
#include "render/dx/DxDevice.h"
#include "settings/LayoutSetting.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace dx {
class CRenderResources;
}

namespace fvt {

class CFrame;
class CInfoRenderer;
struct CDesignSetting;

// What the preview draws the tag with: the main view's device (empty when
// there is none), the program's render resources (null when there are
// none: then only the checkerboard is painted) and the DPI the tag font is
// made for.
struct CPreviewTools
{
    dx::DeviceHandle device;
    dx::CRenderResources* resources = nullptr;
    int dpi = 96;
};

// The tools of the sheet's preview: the device and DPI its runner was
// given, with the global resources' render half as it is at each paint.
std::function<CPreviewTools()> MakeProgramPreviewTools(const dx::DeviceHandle& device, int dpi);

// The Design page's sample: over a grey checkerboard of 4-pixel squares,
// the information tag of a 640 x 480 picture with a long name, drawn by the
// main view's info renderer from the page's working copy, in a cell as
// large as the control. It takes over a static control of the page.
class CDesignPreviewCtrl : public ATL::CWindowImpl<CDesignPreviewCtrl>
{
public:
    CDesignPreviewCtrl();
    ~CDesignPreviewCtrl() override;
    CDesignPreviewCtrl(const CDesignPreviewCtrl&) = delete;
    CDesignPreviewCtrl& operator=(const CDesignPreviewCtrl&) = delete;

    // The checkerboard brush, then the window; false when it cannot be
    // subclassed. The page sets m_design first.
    BOOL Subclass(HWND window);
    // A new renderer over the records, and the whole control repainted.
    void Refresh();

    // The page's working copy, not owned.
    CDesignSetting* m_design = nullptr;
    // Information shown, every other field at its default.
    CLayoutSetting m_layout;
    // Null draws only the checkerboard.
    std::shared_ptr<CInfoRenderer> m_renderer;
    // Asked on every paint; the sheet's runner puts the program's in, tests
    // their own. Empty draws only the checkerboard.
    std::function<CPreviewTools()> m_tools;

    BEGIN_MSG_MAP(CDesignPreviewCtrl)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
    END_MSG_MAP()

private:
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    void DrawTag(HDC dc, const CFrame& cell) noexcept;

    HBRUSH m_brush = nullptr;
    std::wstring m_sampleName;
};

// The 8 x 8 pattern of the preview's background: the top-left and the
// bottom-right 4 x 4 squares 0x7F7F7F, the other two 0xC8C8C8. Null when
// the bitmap cannot be made.
HBRUSH CreateCheckerBrush();

}  // namespace fvt
