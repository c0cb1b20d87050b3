#pragma once

#include "render/renderers/Renderer.h"
#include "uikit/drawing/FontSetting.h"

#include <objidl.h>
#include <gdiplus.h>

#include <memory>

struct CMargin;

namespace fvt {

class CColorBrush;
class CFrame;
class CImageBrush;
class CInfoTag;
struct CDesignSetting;
struct CLayoutSetting;

// Makes, updates, lays out and draws the information tags (name and size, at
// the bottom of a cell) and the folder tags (at the top of a folder's cell)
// of the cells it is given.
class CInfoRenderer : public CRenderer
{
public:
    // A section not given is that of the current settings.
    CInfoRenderer(const CLayoutSetting* layoutSetting = nullptr, const CDesignSetting* designSetting = nullptr);
    ~CInfoRenderer() override;

    void DrawCells(CScene& scene, const CLayout& layout, bool quality, int from, int to, int step) override;
    // Drops the font and the information-tag text brush; the next draw makes
    // them again from the settings and paints every tag anew.
    void ReleaseDeviceObjects() override;

    // The tag font for the DPI and its line height (from a graphics of the
    // window); nothing when the font exists. A font GDI+ cannot make stays
    // missing, and then no tag is drawn.
    void EnsureFont(HWND window, int dpi);
    // Every missing brush; each one made repaints the next tag.
    void CreateBrushes(const dx::DeviceHandle& device, dx::CRenderResources& resources);
    // The information tag of the design page's preview cell, painted into the
    // graphics with GDI+.
    void DrawPreview(HWND window, int dpi, const dx::DeviceHandle& device, dx::CRenderResources& resources,
                     Gdiplus::Graphics& graphics, const CFrame& cell);

    int GetLineHeight() const { return m_lineHeight; }

private:
    // scene or graphics: where the tag goes; index: the target's list index.
    struct CDrawContext
    {
        CScene* scene = nullptr;
        Gdiplus::Graphics* graphics = nullptr;
        HWND window = nullptr;
        int index = -1;
    };

    void DrawInfoTag(const CDrawContext& context, const CFrame& cell);
    void DrawFolderTag(const CDrawContext& context, const CFrame& cell);
    void RenderTag(const CDrawContext& context, CInfoTag& tag, const CFrame& cell, const CMargin& margin,
                   const CColorBrush& textBrush, const CImageBrush& background);
    const CLayoutSetting& Layout() const;
    const CDesignSetting& Design() const;

    const CLayoutSetting* m_layoutSetting;
    const CDesignSetting* m_designSetting;
    bool m_restyle = true;
    CGdiplusFontPtr m_font;
    int m_lineHeight = -1;
    std::shared_ptr<CColorBrush> m_infoTextBrush;
    std::shared_ptr<CColorBrush> m_folderTextBrush;
    std::shared_ptr<CImageBrush> m_infoBackground;
    std::shared_ptr<CImageBrush> m_folderBackground;
};

}  // namespace fvt
