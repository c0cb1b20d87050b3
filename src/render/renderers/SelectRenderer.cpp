/*
 * Marks the selected cells and the drop targets of a layout, numbers them, and adds a second mark
 * to the focused one. DrawCells makes the digit glyphs and loads the marks whenever it finds them
 * missing, so dropping them is enough to have the next draw make them again. Both take their look
 * from the design settings at that moment; a later change of setting shows only after they have
 * been dropped.
 */
#include "render/renderers/SelectRenderer.h"

#include "render/fonts/BitmapFontChar.h"
#include "render/layout/CellRange.h"
#include "render/textures/RenderResources.h"
#include "resources/Pictures.h"
#include "settings/Setting.h"

#include <cstdlib>
#include <string>

namespace fvt {
namespace {

constexpr COLORREF kBlueHalo = RGB(4, 63, 152);
constexpr int kFocusInside = 2;

}  // namespace

CBitmapFontStyle CSelectRenderer::GetDigitStyle(const CDesignSetting& design)
{
    // A character height is stored negative; the halo grows with either.
    const int size = std::abs(design.NoFont.GetSize());
    CBitmapFontStyle style;
    style.m_font = &design.NoFont;
    style.m_color = 0xFFFFFF;
    style.m_haloColor = design.SelectType == ::SelectType::BLUE_LIGHT ? kBlueHalo : 0;
    // The proportions are those of size 22: halo 5, blur 2.5, spacing -8. Size 44 gives 10, 5 and
    // -16; the negative spacing draws the digits together.
    style.m_haloWidth = ::MulDiv(5, size, 22);
    style.m_haloBlur = size * 2.5 / 22;
    style.m_spacingAfter = ::MulDiv(-8, size, 22);
    return style;
}

void CSelectRenderer::DrawCells(CScene& scene, const CLayout& layout, bool, int from, int to, int step)
{
    // Held for the whole draw, so the address compared in the loop stays that of a living target.
    const std::shared_ptr<CTarget> focused = scene.GetFocusedTarget();
    if (m_digits.IsEmpty())
        MakeDigits(scene);
    if (!m_select.IsLoaded() || !m_focus.IsLoaded())
        LoadMarks(scene);
    const dx::DeviceHandle& device = scene.GetDevice();
    ForEachTargetCell(layout, from, to, step, [&](int, const CFrame& cell, const CTarget& target) {
        const bool dropTarget = (target.m_flags & CTarget::kDropTargetFlag) != 0;
        if (!dropTarget && !target.IsSelected())
            return;
        m_select.Draw(device, cell.m_imageRect, 1.0f);
        // A drop target without a selection number shows 0.
        if (!m_digits.IsEmpty())
            m_digits.DrawAligned(device, std::to_wstring(target.m_selectNo + 1), cell.m_frameRect, 2, 2, 0xFFFFFFFF);
        // Drawn last, over the mark and the number. A focused target that is only a drop target,
        // not selected, goes without it.
        if (target.IsSelected() && focused.get() == &target)
            m_focus.Draw(device, cell.m_imageRect, 1.0f);
    });
}

void CSelectRenderer::ReleaseDeviceObjects()
{
    m_digits.Clear();
    m_select.Release();
    m_focus.Release();
}

void CSelectRenderer::MakeDigits(CScene& scene)
{
    const CBitmapFontStyle style = GetDigitStyle(scene.GetSetting().Design);
    for (wchar_t ch = L'0'; ch <= L'9'; ++ch) {
        const std::shared_ptr<::CBitmapFontChar> glyph = CreateBitmapFontChar(style, ch, scene.GetDpi());
        // All or none: a number with a missing digit would raise on every
        // frame.
        if (!glyph || !glyph->m_image) {
            // Drops the digits added before the failure; the cache is then empty again, so the
            // next DrawCells makes another attempt.
            m_digits.Clear();
            return;
        }
        m_digits.AddGlyph(ch, glyph->m_image, glyph->m_spacingBefore, glyph->m_spacingAfter);
    }
}

void CSelectRenderer::LoadMarks(CScene& scene)
{
    const dx::DeviceHandle& device = scene.GetDevice();
    const bool blue = scene.GetSetting().Design.SelectType == ::SelectType::BLUE_LIGHT;
    m_select.SetMode(dx::CNinePatch::MODE_STRADDLE);
    // Three pieces each (left edge, top-left corner, top edge); the other
    // sides are mirrored from them.
    m_select.Load(device, dx::CNinePatch::LEFT, blue ? IDB_SELECT_BLUE_FIRST : IDB_SELECT_WHITE_FIRST, 3, dx::kImageType, 1);
    m_focus.SetMode(kFocusInside);
    m_focus.Load(device, dx::CNinePatch::LEFT, blue ? IDB_FOCUS_BLUE_FIRST : IDB_FOCUS_WHITE_FIRST, 3, dx::kImageType, 1);
}

}  // namespace fvt
