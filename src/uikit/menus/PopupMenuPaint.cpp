/*
 * Paints the popup into its layered surface through a GDI+ bitmap laid over it. Draw clears the
 * surface, fills and frames the visible area, adds the title line of a collapsible menu, and then
 * hands the items one by one to DrawItem. Positions come from the metrics scaled to the menu font
 * and from the item rectangles and column widths held in the popup. A collapsed menu stops after
 * its title.
 */
#include "uikit/menus/PopupMenu.h"

#include "atl/AtlImageList.h"
#include "imaging/IconBitmap.h"
#include "uikit/drawing/ColorUtil.h"
#include "uikit/menus/PopupMenuDrawing.h"

using namespace Gdiplus;

namespace qzr {

namespace {

constexpr BYTE kHighlightFillAlpha = 0x3F;
// The rule under the title sits this far above the first item.
constexpr int kTitleRuleLift = 4;
constexpr BYTE kHighlightBorderAlpha = 0x7F;

// Replaces the alpha byte and keeps the colour: 0xFF102030 with alpha 0x3F gives 0x3F102030.
ARGB WithAlpha(ARGB color, BYTE alpha)
{
    return (color & 0x00FFFFFF) | (static_cast<ARGB>(alpha) << 24);
}

void FillRect(Graphics& graphics, const Brush& brush, const RECT& r)
{
    graphics.FillRectangle(&brush, static_cast<INT>(r.left), r.top, r.right - r.left, r.bottom - r.top);
}

RectF ToRectF(int x, int y, int width, int height)
{
    return RectF(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
}

}  // namespace

void CPopupMenu::Draw(HDC, bool)
{
    const std::shared_ptr<CDibSection>& surface = GetSurface();
    if (!surface)
        return;
    const std::shared_ptr<Bitmap> bitmap = CreateGdiplusBitmapFromDib(*surface);
    if (!bitmap)
        return;
    const SolidBrush background{Color(SysColorToArgb(COLOR_MENU))};
    const SolidBrush frame{Color(SysColorToArgb(COLOR_BTNSHADOW))};
    const SolidBrush separator{Color(BlendArgb(SysColorToArgb(COLOR_BTNSHADOW), SysColorToArgb(COLOR_3DLIGHT), 0.5))};
    const SolidBrush text{Color(SysColorToArgb(COLOR_MENUTEXT))};
    const SolidBrush disabled{Color(SysColorToArgb(COLOR_GRAYTEXT))};
    const bool collapsed = IsRootCollapsed();
    const CPopupMenuMetrics s = ScaleMetrics(m_metrics, m_fontHeight);
    const int h = m_fontHeight;

    RECT area{};
    GetClientRect(&area);
    // Collapsed, only the title block is filled and framed; the rest of the surface keeps the
    // transparent clear below.
    if (collapsed)
        area = GetTitleBlock(s);

    Graphics graphics(bitmap.get());
    graphics.Clear(Color(0, 0, 0, 0));
    FillRect(graphics, background, area);
    graphics.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
    // With this offset, whole-number coordinates fall on pixel edges, so the 1-pixel frames and
    // rules stay sharp under smoothing.
    graphics.SetPixelOffsetMode(PixelOffsetModeHighQuality);
    graphics.SetSmoothingMode(SmoothingModeHighQuality);
    FrameRectangle(graphics, frame, area);

    StringFormat format(0);
    format.SetAlignment(StringAlignmentNear);
    format.SetLineAlignment(StringAlignmentCenter);
    // The same prefix mode as in the measuring code, so an ampersand is treated alike in the
    // measured width and in the drawn text.
    format.SetHotkeyPrefix(HotkeyPrefixShow);
    if (m_collapsible) {
        if (!collapsed) {
            // At the reference font height with the default metrics this is 3 + 10 + 15 + 7 - 4 =
            // 31 pixels below the top of the area, 3 pixels under the title line.
            const int y = area.top + s.marginTop + s.linePadding + h + s.titleGap - kTitleRuleLift;
            graphics.FillRectangle(&separator, static_cast<INT>(area.left + s.marginLeft), y,
                                   area.right - s.marginRight - area.left - s.marginLeft, 1);
        }
        if (!m_title.empty() && m_font) {
            const int x = area.left + s.marginLeft + s.titleIndent;
            const int y = area.top + s.marginTop;
            graphics.DrawString(m_title.c_str(), static_cast<INT>(m_title.size()), m_font.get(),
                                ToRectF(x, y, area.right - s.marginRight - x, s.linePadding + h), &format, &text);
        }
    }
    if (collapsed)
        return;
    for (const auto& item : m_items)
        DrawItem(*item, graphics, s, format, text, disabled, separator, GetIconIndex(*item));
}

void CPopupMenu::DrawItem(const CMenuItem& item, Graphics& graphics, const CPopupMenuMetrics& s,
                          const StringFormat& format, const Brush& text, const Brush& disabled, const Brush& separator,
                          int iconIndex)
{
    const RECT& r = item.m_rect;
    const int h = r.bottom - r.top;
    if (item.IsSeparator()) {
        // The rule starts after the icon column, at half height: a separator from 28 to 35 gets it
        // at 31.
        graphics.FillRectangle(&separator, static_cast<INT>(r.left + s.iconColumnWidth), (r.top + r.bottom) / 2,
                               r.right - r.left - s.iconColumnWidth, 1);
        return;
    }
    // The highlight goes down first, so that the mark, icon and text lie over its translucent
    // fill. A disabled item is highlighted too, in grey.
    if (item.m_state & MFS_HILITE) {
        const ARGB base = SysColorToArgb(item.IsDisabled() ? COLOR_GRAYTEXT : COLOR_HIGHLIGHT);
        FillRect(graphics, SolidBrush(Color(WithAlpha(base, kHighlightFillAlpha))), r);
        FrameRectangle(graphics, SolidBrush(Color(WithAlpha(base, kHighlightBorderAlpha))), r);
    }
    const Brush& brush = item.IsDisabled() ? disabled : text;
    if (item.m_state & MFS_CHECKED) {
        // Narrower than the icon column by a fifth of the item height, which leaves a gap before
        // the text: with a 27-pixel column and a 25-pixel item the box is 22 wide.
        const RECT box{r.left, r.top, r.left + s.iconColumnWidth - ::MulDiv(5, h, 25), r.bottom};
        if (item.m_type & MFT_RADIOCHECK)
            DrawRadioDot(graphics, brush, box);
        else
            DrawCheckMark(graphics, brush, box);
        FillCheckBox(graphics, box);
    } else if (iconIndex >= 0 && m_imageList) {
        DrawImageListImage(graphics, *m_imageList, iconIndex, item.IsDisabled() ? static_cast<UINT>(kImageGrey) : 0u,
                           {r.left, r.top, r.left + s.iconColumnWidth, r.bottom});
    }
    if (!item.m_text.empty() && m_font) {
        graphics.DrawString(
            item.m_text.c_str(), static_cast<INT>(item.m_text.size()), m_font.get(),
            ToRectF(r.left + s.iconColumnWidth + s.iconTextGap, r.top, m_textWidth + s.textShortcutGap, h), &format,
            &brush);
    }
    if (!item.m_shortcut.empty() && m_font) {
        // Uses the popup's common text width, not this item's own, so the shortcuts line up in one
        // column. With the default metrics and a text width of 100 it starts 27 + 5 + 100 + 32 =
        // 164 pixels from the item's left.
        const int x = r.left + s.iconColumnWidth + s.iconTextGap + m_textWidth + s.textShortcutGap;
        graphics.DrawString(item.m_shortcut.c_str(), static_cast<INT>(item.m_shortcut.size()), m_font.get(),
                            ToRectF(x, r.top, r.right - x, h), &format, &brush);
    }
    if (item.m_subMenu) {
        // The arrow has a fixed size, 4 pixels wide and 7 high, and does not grow with the font.
        // In a 25-pixel item it starts 9 pixels down; the cast keeps its top on a whole pixel.
        const REAL y0 = static_cast<REAL>(r.top + static_cast<int>((h - 7) * 0.5));
        const REAL x = static_cast<REAL>(r.right);
        const PointF arrow[] = {{x - 8, y0}, {x - 8, y0 + 7}, {x - 4, y0 + 3.5f}};
        graphics.FillPolygon(&brush, arrow, 3);
    }
}

}  // namespace qzr
