/*
 * Draws the information tag and the folder tag over the cells, for the scene or for a settings
 * preview. Both ways in, DrawCells and DrawPreview, first make the font and brushes that are
 * lacking, since the tags are laid out by the font's line height. Each tag lives in a slot of its
 * target and is reused from frame to frame. RenderTag lays it out, paints it again when needed,
 * and sends it either to the device or to a GDI+ graphics, depending on the context.
 */
#include "render/renderers/InfoRenderer.h"

#include "document/Target.h"
#include "document/TargetTextureRange.h"
#include "render/layout/Layout.h"
#include "render/tags/ColorBrush.h"
#include "render/tags/FolderTag.h"
#include "render/tags/ImageBrush.h"
#include "render/tags/InfoTagItems.h"
#include "render/textures/RenderResources.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

#include <algorithm>
#include <cmath>

namespace fvt {

namespace {

constexpr UINT32 kOpaqueBlack = 0xFF000000;

// The tag of a target's slot, made and rebuilt on first use.
template <class Tag, class... Args>
Tag& SlotTag(std::shared_ptr<CTargetTag>& slot, Args... args)
{
    // The cast gives null both for an empty slot and for one that holds another kind of tag; in
    // either case a new tag replaces it.
    if (auto* tag = dynamic_cast<Tag*>(slot.get()))
        return *tag;
    auto tag = std::make_shared<Tag>(args...);
    tag->Rebuild();
    slot = tag;
    return *tag;
}

}  // namespace

CInfoRenderer::CInfoRenderer(const CLayoutSetting* layoutSetting, const CDesignSetting* designSetting)
    : m_layoutSetting(layoutSetting), m_designSetting(designSetting)
{
}

CInfoRenderer::~CInfoRenderer() = default;

const CLayoutSetting& CInfoRenderer::Layout() const
{
    // Without settings of its own the renderer asks for the current ones at each call, so a change
    // there is seen at once.
    return m_layoutSetting ? *m_layoutSetting : GetCurrentSetting().Layout;
}

const CDesignSetting& CInfoRenderer::Design() const
{
    return m_designSetting ? *m_designSetting : GetCurrentSetting().Design;
}

void CInfoRenderer::DrawCells(CScene& scene, const CLayout& layout, bool, int from, int to, int step)
{
    EnsureFont(scene.GetWindow(), scene.GetDpi());
    CreateBrushes(scene.GetDevice(), scene.GetRenderResources());
    // A step of 0 would never reach the end of the loop.
    if (!m_font || step == 0)
        return;
    // The end is left out and compared with !=, so the steps must land on it exactly: from 5 to 2
    // by -1 visits 5, 4 and 3.
    for (int i = from; i != to; i += step) {
        // A target need not have a cell in this layout, so the index is checked on both sides and
        // the cell for null.
        const int cellIndex = layout.CellIndexFromTarget(i);
        if (cellIndex < 0 || static_cast<size_t>(cellIndex) >= layout.m_cells.size() || !layout.m_cells[cellIndex])
            continue;
        const CDrawContext context{&scene, nullptr, scene.GetWindow(), i};
        DrawInfoTag(context, *layout.m_cells[cellIndex]);
        // Drawn second, so the folder tag lies on top where the two overlap.
        DrawFolderTag(context, *layout.m_cells[cellIndex]);
    }
}

void CInfoRenderer::ReleaseDeviceObjects()
{
    // The font and the information text's colour come from the design settings; dropping them lets
    // the next draw read those again.
    m_font.reset();
    m_lineHeight = -1;
    m_infoTextBrush.reset();
    m_restyle = true;
}

void CInfoRenderer::EnsureFont(HWND window, int dpi)
{
    if (m_font)
        return;
    CGdiplusFontPtr font;
    Design().TagFont.CreateGdiplusFontForDpi(font, dpi);
    // Under Wine a named face can be missing altogether.
    if (!font || !font->IsAvailable())
        return;
    // The height is measured before m_font is set, so a font in m_font always comes with a valid
    // m_lineHeight. A failed measurement leaves m_font empty, and the next draw tries again.
    Gdiplus::Graphics graphics(window);
    const float height = font->GetHeight(&graphics);
    if (graphics.GetLastStatus() != Gdiplus::Ok || font->GetLastStatus() != Gdiplus::Ok || height < 1)
        return;
    m_font = std::move(font);
    // Rounded up so that a line is not cut: 15.2 becomes 16.
    m_lineHeight = static_cast<int>(std::ceil(height));
}

void CInfoRenderer::CreateBrushes(const dx::DeviceHandle& device, dx::CRenderResources& resources)
{
    // Of the four brushes only this one takes its colour from a setting; the folder text is black,
    // and the backgrounds are built from the tag pictures in the render resources.
    if (!m_infoTextBrush) {
        m_infoTextBrush = std::make_shared<CColorBrush>(device, OpaqueArgb(Design().InfoTagTextColor));
        m_restyle = true;
    }
    if (!m_folderTextBrush) {
        m_folderTextBrush = std::make_shared<CColorBrush>(device, kOpaqueBlack);
        m_restyle = true;
    }
    if (!m_infoBackground) {
        m_infoBackground = std::make_shared<CImageBrush>(*resources.GetTagBack1().GetImage());
        m_restyle = true;
    }
    if (!m_folderBackground) {
        m_folderBackground = std::make_shared<CImageBrush>(*resources.GetTagBack2().GetImage());
        m_restyle = true;
    }
}

void CInfoRenderer::DrawPreview(HWND window, int dpi, const dx::DeviceHandle& device,
                                dx::CRenderResources& resources, Gdiplus::Graphics& graphics, const CFrame& cell)
{
    EnsureFont(window, dpi);
    CreateBrushes(device, resources);
    if (m_font)
        DrawInfoTag({nullptr, &graphics, window, -1}, cell);
}

void CInfoRenderer::DrawInfoTag(const CDrawContext& context, const CFrame& cell)
{
    CTarget* target = cell.m_target.get();
    const int h = m_lineHeight;
    const CMargin& margin = Design().InfoTagMargin;
    const RECT& frame = cell.m_frameRect;
    // The frame must hold the margins plus a line in height and three line heights in width. With
    // h = 16 and margins of 4 on every side, that is at least 56 x 24; a smaller frame gets no
    // tag.
    if (!target || frame.right - frame.left < 3 * h + margin.left + margin.right ||
        frame.bottom - frame.top < h + margin.top + margin.bottom) {
        return;
    }
    // Files that fail alike share one placeholder, which says why but not
    // which file: a failed file's tag names it even with the information
    // hidden.
    if (!Layout().ShowInfo && !target->IsSelected() && !FailedToLoad(*target))
        return;
    CInfoTag& tag = SlotTag<CInfoTag>(target->InfoTagSlot(), TAG_ALIGN_BOTTOM);
    RenderTag(context, tag, cell, margin, *m_infoTextBrush, *m_infoBackground);
}

void CInfoRenderer::DrawFolderTag(const CDrawContext& context, const CFrame& cell)
{
    CTarget* target = cell.m_target.get();
    if (!target || !target->IsFolder())
        return;
    // Folders get this tag whether or not the information is shown, and without the size test of
    // DrawInfoTag.
    CFolderTag& tag = SlotTag<CFolderTag>(target->FolderTagSlot());
    RenderTag(context, tag, cell, Design().FolderTagMargin, *m_folderTextBrush, *m_folderBackground);
}

void CInfoRenderer::RenderTag(const CDrawContext& context, CInfoTag& tag, const CFrame& cell, const CMargin& margin,
                              const CColorBrush& textBrush, const CImageBrush& background)
{
    // Both calls stand on their own lines because each updates the tag; joined in the condition
    // below, the second could be skipped.
    const bool changed = tag.SetTarget(cell.m_target.get());
    const bool resized = tag.Layout(context.window, cell.m_frameRect, margin, *m_font, m_lineHeight);
    if (m_restyle || changed || resized) {
        tag.Render(*m_font, textBrush, background);
        m_restyle = false;
    }
    // The scene comes first: with one, the tag goes to the device and its index joins the range of
    // targets with textures; the graphics serves only when there is no scene.
    if (context.scene) {
        CTargetTextureRange& range = context.scene->GetTextureRange();
        range.m_first = std::min(range.m_first, context.index);
        range.m_last = std::max(range.m_last, context.index + 1);
        tag.Draw(context.scene->GetDevice(), textBrush.GetTexture());
    } else if (context.graphics) {
        tag.DrawToGraphics(*context.graphics);
    }
}

}  // namespace fvt
