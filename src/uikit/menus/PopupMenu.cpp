/*
 * Prepares and opens a popup menu window. Popup lets the owner update the menu, reads the font for
 * a root menu, imports the items, measures them, places the result on the monitor and creates the
 * window. Each step uses what the one before it stored, so their order matters. Submenus go
 * through the same path with a parent, while collapsing, the font reading and the icon adjustment
 * belong to the root alone.
 */
#include "uikit/menus/PopupMenu.h"

#include "atl/AtlImageList.h"
#include "uikit/dialog_templates/DlgCtrls.h"
#include "uikit/drawing/FontUtil.h"
#include "uikit/menus/PopupMenuDrawing.h"
#include "uikit/menus/ToolBarResource.h"
#include "uikit/popups/PopupPlacement.h"
#include "uikit/windows/InputUtil.h"

#include <algorithm>

namespace qzr {

namespace {

// Every field but the reference height, which the others are scaled by.
constexpr int CPopupMenuMetrics::*kScaledFields[] = {
    &CPopupMenuMetrics::linePadding, &CPopupMenuMetrics::separatorHeight, &CPopupMenuMetrics::titleIndent,
    &CPopupMenuMetrics::titleGap,    &CPopupMenuMetrics::marginLeft,      &CPopupMenuMetrics::marginTop,
    &CPopupMenuMetrics::marginRight, &CPopupMenuMetrics::marginBottom,    &CPopupMenuMetrics::iconColumnWidth,
    &CPopupMenuMetrics::iconTextGap, &CPopupMenuMetrics::textShortcutGap, &CPopupMenuMetrics::arrowColumnWidth,
};

}  // namespace

// Converts the metrics from their reference font height to the given one. A new metric is scaled
// only once it is listed in kScaledFields.
CPopupMenuMetrics ScaleMetrics(const CPopupMenuMetrics& metrics, int fontHeight)
{
    CPopupMenuMetrics scaled;
    scaled.fontHeight = fontHeight;
    for (int CPopupMenuMetrics::*field : kScaledFields)
        scaled.*field = ScaleLayoutMetric(metrics.*field, metrics.fontHeight, fontHeight);
    return scaled;
}

CPopupMenu::~CPopupMenu() = default;

void CPopupMenu::SetTitle(const std::wstring& title)
{
    m_title = title;
    if (m_hWnd)
        Update();
}

void CPopupMenu::SetCollapsed(bool collapsed)
{
    if (m_parent || m_collapsed == collapsed)
        return;
    m_collapsed = collapsed;
    if (m_hWnd)
        Update();
}

bool CPopupMenu::LoadToolBarImages(UINT id, const CDpiPair* dpi)
{
    return ReplaceImages(id, true, [dpi](const CToolBarResource& toolBar, ImageListPtr& list) {
        return toolBar.CreateImageList(list, dpi);
    });
}

bool CPopupMenu::LoadToolBarImages(UINT id, COLORREF mask)
{
    return ReplaceImages(id, false, [mask](const CToolBarResource& toolBar, ImageListPtr& list) {
        return toolBar.CreateImageList(list, mask);
    });
}

bool CPopupMenu::ReplaceImages(UINT id, bool perDpi, const ImageListMaker& make)
{
    auto toolBar = std::make_shared<CToolBarResource>();
    ImageListPtr list;
    // Both objects are complete before either member changes, so a failure keeps the old pictures
    // and the toolbar never gets out of step with its image list.
    if (!toolBar->Load(id) || !make(*toolBar, list))
        return false;
    m_toolBar = toolBar;
    m_imageList = list;
    // Lets AdjustIconsToFont rebuild the list at another size; lists made with a mask colour keep
    // theirs.
    m_iconsPerDpi = perDpi;
    return true;
}

bool CPopupMenu::Popup(HMENU menu, UINT flags, POINT point, const RECT* exclusion, CPopupMenu* parent)
{
    m_parent = parent;
    // Sent before the import, because the owner may add, check or grey items in response, and the
    // list is a copy that wouldn't show later changes.
    if (m_owner) {
        const WORD index = parent ? FindParentItem(menu) : 0;
        ::SendMessageW(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, 0));
    }
    // A submenu is measured with the font and height it already holds.
    if (!parent) {
        ReadFont();
        AdjustIconsToFont();
    }
    m_menu = menu;
    m_items.Import(menu);
    const SIZE size = MeasureAndLayout();
    const RECT rect = Place(size, flags, point, exclusion);
    m_selection = -1;
    m_rightButtonChosen = false;
    m_result = 0;
    m_state = kOpen;
    m_openingCursor = GetMessagePoint();
    // The pointer resting where a menu opens is no move: else the move the
    // system reports when a popup appears under it took the keyboard's
    // selection to the item below it.
    if (!parent)
        ::GetCursorPos(&m_lastMousePoint);

    // A root popup is created without an owner window, so it needs the topmost style itself to
    // appear above a topmost m_owner. A submenu is created with its parent popup's window instead.
    DWORD exStyle = WS_EX_LAYERED;
    if (!parent && m_owner && (::GetWindowLongPtrW(m_owner, GWL_EXSTYLE) & WS_EX_TOPMOST))
        exStyle |= WS_EX_TOPMOST;
    if (!Create(parent ? parent->m_hWnd : nullptr, rect, nullptr, WS_POPUP, exStyle))
        return false;
    // Shown without being activated, so the active window stays the same.
    ShowWindow(SW_SHOWNA);
    return true;
}

WORD CPopupMenu::FindParentItem(HMENU menu) const
{
    const auto& items = m_parent->m_items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->m_subMenu == menu)
            return static_cast<WORD>(i);
    }
    return 0xFFFF;
}

// Sets m_font and m_fontHeight together or not at all: any failure leaves the previous pair in
// use. The GDI font made here serves only for measuring and for building the Gdiplus one, and is
// deselected before it is deleted.
void CPopupMenu::ReadFont()
{
    LOGFONTW logFont{};
    if (!GetMenuLogFont(m_fontHandle, logFont))
        return;
    const HDC screen = ::GetDC(nullptr);
    const HFONT font = ::CreateFontIndirectW(&logFont);
    if (font) {
        const HGDIOBJ previous = ::SelectObject(screen, font);
        TEXTMETRICW textMetric{};
        if (::GetTextMetricsW(screen, &textMetric)) {
            auto made = std::make_shared<Gdiplus::Font>(screen, &logFont);
            if (made->IsAvailable()) {
                m_fontHeight = textMetric.tmHeight;
                m_font = made;
            }
        }
        ::SelectObject(screen, previous);
        ::DeleteObject(font);
    }
    ::ReleaseDC(nullptr, screen);
}

void CPopupMenu::AdjustIconsToFont()
{
    if (!m_toolBar || !m_iconsPerDpi || !m_metrics.fontHeight || !m_fontHeight)
        return;
    // The reference font height counts as 96 dpi. If that height were 16, a font 24 high would ask
    // for icons at 96 * 24 / 16 = 144 dpi.
    const int dpi = ::MulDiv(96, m_fontHeight, m_metrics.fontHeight);
    const CDpiPair fontDpi{dpi, dpi};
    const SIZE wanted = m_toolBar->GetImageSize(&fontDpi);
    SIZE current{};
    // Icons already at the wanted size are kept, which spares a rebuild at each opening.
    if (m_imageList && m_imageList->GetIconSize(current) && current.cx == wanted.cx && current.cy == wanted.cy)
        return;
    std::shared_ptr<WTL::CImageListWT> list;
    if (m_toolBar->CreateImageList(list, &fontDpi))
        m_imageList = list;
}

// Gives each item its rectangle and returns the window size. The widest text and the widest
// shortcut set the width for all rows, so the columns line up.
SIZE CPopupMenu::MeasureAndLayout()
{
    const CPopupMenuMetrics s = ScaleMetrics(m_metrics, m_fontHeight);
    const int h = m_fontHeight;
    m_titleWidth = MeasureTextWidth(m_font.get(), m_title);
    m_textWidth = 0;
    m_shortcutWidth = 0;
    for (const auto& item : m_items) {
        m_textWidth = std::max(m_textWidth, MeasureTextWidth(m_font.get(), item->m_text));
        m_shortcutWidth = std::max(m_shortcutWidth, MeasureTextWidth(m_font.get(), item->m_shortcut));
    }
    int width =
        s.iconColumnWidth + s.iconTextGap + m_textWidth + s.textShortcutGap + m_shortcutWidth + s.arrowColumnWidth;
    const int itemHeight = h + s.linePadding;
    int y = s.marginTop;
    // The title takes a line above the items and may widen the menu. The space is reserved whether
    // or not the menu is collapsed.
    if (m_collapsible) {
        width = std::max(width, m_titleWidth + s.arrowColumnWidth + s.titleIndent);
        y = s.marginTop + s.linePadding + h + s.titleGap;
    }
    // Rows touch without gaps. Starting at 2 with items 20 high and separators 6 high, an item, a
    // separator and an item end at 22, 28 and 48.
    for (const auto& item : m_items) {
        const int bottom = y + (item->IsSeparator() ? s.separatorHeight : itemHeight);
        item->m_rect = {s.marginLeft, y, s.marginLeft + width, bottom};
        y = bottom;
    }
    return {s.marginLeft + width + s.marginRight, y + s.marginBottom};
}

RECT CPopupMenu::Place(SIZE size, UINT flags, POINT point, const RECT* exclusion) const
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor);
    // Left and top alignment are zero flags, so they are what remains when no branch applies. For
    // a width of 200 at x = 500, centring starts the menu at 400 and right alignment at 300.
    if (flags & TPM_CENTERALIGN)
        point.x -= size.cx / 2;
    else if (flags & TPM_RIGHTALIGN)
        point.x -= size.cx;
    if (flags & TPM_VCENTERALIGN)
        point.y -= size.cy / 2;
    else if (flags & TPM_BOTTOMALIGN)
        point.y -= size.cy;
    RECT rect{point.x, point.y, point.x + size.cx, point.y + size.cy};
    // Limited to the work area of the monitor nearest the point as it was passed in, before
    // alignment moved it.
    FitRectInRect(rect, exclusion, &monitor.rcWork);
    return rect;
}

bool CPopupMenu::IsRootCollapsed() const
{
    return !m_parent && m_collapsible && m_collapsed;
}

int CPopupMenu::GetIconIndex(const Gdiplus::CMenuItem& item) const
{
    // A submenu item has no command to look up, so it gets no toolbar icon.
    if (item.m_subMenu || !m_toolBar)
        return -1;
    return m_toolBar->FindCommand(static_cast<WORD>(item.m_id));
}

// Takes metrics that are already scaled, and m_titleWidth from the last MeasureAndLayout. The sums
// mirror that method's title width and height without marginTop, so the block ends marginTop above
// the first item; change both together.
RECT CPopupMenu::GetTitleBlock(const CPopupMenuMetrics& s) const
{
    RECT client{};
    GetClientRect(&client);
    return {client.left, client.top, client.left + m_titleWidth + s.arrowColumnWidth + s.titleIndent,
            client.top + s.linePadding + s.titleGap + s.fontHeight};
}

}  // namespace qzr
