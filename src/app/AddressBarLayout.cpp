/*
 * Places the address bar's boxes and buttons in one row and lets the user drag the gap between the
 * two boxes. CalcAddressBarLayout does the arithmetic without touching a window; Layout feeds it
 * the live sizes and moves the controls in one batch. A press in the gap takes the mouse capture,
 * each move shifts the boundary from the shared anchor point and stores the search width, and the
 * release ends the drag. Layout reads that stored width, so a dragged split survives the next
 * resize.
 */
#include "app/AddressBar.h"

#include "app/MainFrame.h"
#include "app/MainFrameInstance.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "uikit/dialog_templates/WindowPos.h"
#include "uikit/windows/InputUtil.h"

#include <algorithm>

namespace fvt {

namespace {

constexpr int kLeftMargin = 4;
constexpr int kTopMargin = 3;
constexpr int kRightMargin = 4;
constexpr int kBottomMargin = 7;
constexpr int kGap = 5;
// Negative: each button covers its cell and this much more on every side.
constexpr int kButtonInset = -2;
constexpr int kSizeCursor = 4;  // the frame's IDC_SIZEWE

// The rectangle is larger than its cell: with a cell of 25 at x 4 it spans 2 to 31, and the next
// button starts at 32, so 1 pixel of the gap stays free.
RECT ButtonRect(int x, int y, int cell, int height)
{
    return {x + kButtonInset, y + kButtonInset, x + cell - kButtonInset, y + height - kButtonInset};
}

int ClientHeight(HWND window)
{
    RECT client{};
    return window && ::GetClientRect(window, &client) ? client.bottom - client.top : 0;
}

HCURSOR SizeCursor()
{
    if (g_mainFrame)
        if (const HCURSOR cursor = g_mainFrame->GetCursor(kSizeCursor))
            return cursor;
    return ::LoadCursorW(nullptr, IDC_SIZEWE);
}

}  // namespace

CAddressBarLayout CalcAddressBarLayout(int clientWidth, int boxHeight, int searchWidth)
{
    // A box height of 23 gives cells of 25. At client width 800 that leaves 800 - 8 - 75 - 20 =
    // 697 for both boxes, so a search width of 200 gives the path 497.
    const int cell = boxHeight * 11 / 10;
    const int available = clientWidth - kRightMargin - kLeftMargin - 3 * cell - 4 * kGap;
    int search = searchWidth;
    int path = available - search;
    if (path < CAddressBar::kMinBoxWidth) {
        path = CAddressBar::kMinBoxWidth;
        // The search box gives up width before the path goes below its minimum; once both are at
        // the minimum, the row runs past the right edge instead of shrinking further.
        search = std::max(available - CAddressBar::kMinBoxWidth, CAddressBar::kMinBoxWidth);
    }
    CAddressBarLayout layout;
    layout.height = boxHeight + kTopMargin + kBottomMargin;
    const int y = kTopMargin;
    int x = kLeftMargin;
    layout.back = ButtonRect(x, y, cell, boxHeight);
    x += cell + kGap;
    layout.forward = ButtonRect(x, y, cell, boxHeight);
    x += cell + kGap;
    layout.path = {x, y, x + path, y + boxHeight};
    x += path + kGap;
    layout.search = {x, y, x + search, y + boxHeight};
    x += search + kGap;
    layout.menu = ButtonRect(x, y, cell, boxHeight);
    return layout;
}

void CAddressBar::Layout()
{
    if (!m_pathCombo.IsWindow())
        return;
    RECT client{};
    GetClientRect(&client);
    const CAddressBarLayout layout = CalcAddressBarLayout(
        client.right - client.left, ClientHeight(m_pathCombo), GetCurrentSetting().MainFrame.SearchCtrlWidth);
    SetWindowPos(nullptr, 0, 0, client.right - client.left, layout.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CWindowPosBatch batch;
    CWindowPos::Add(batch, m_back, layout.back);
    CWindowPos::Add(batch, m_forward, layout.forward);
    CWindowPos::Add(batch, m_pathCombo, layout.path);
    CWindowPos::Add(batch, m_searchCombo, layout.search);
    CWindowPos::Add(batch, m_searchMenu, layout.menu);
    CWindowPos::Apply(batch);
}

bool CAddressBar::HitSplitter(POINT point) const
{
    if (!m_pathCombo.IsWindow() || !m_searchCombo.IsWindow())
        return false;
    ::ClientToScreen(m_hWnd, &point);
    RECT bar{};
    RECT path{};
    RECT search{};
    GetWindowRect(&bar);
    m_pathCombo.GetWindowRect(&path);
    m_searchCombo.GetWindowRect(&search);
    return ::PtInRect(&bar, point) && point.x >= path.right && point.x < search.left;
}

LRESULT CAddressBar::OnSetCursor(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // WM_SETCURSOR carries no mouse position, so it comes from the message itself, in screen
    // coordinates.
    const DWORD position = ::GetMessagePos();
    POINT point = PointFromLParam(position);
    ScreenToClient(&point);
    // Child windows pass this message up to their parent with wParam still naming the child; those
    // cases are left to default handling.
    if (reinterpret_cast<HWND>(wParam) != m_hWnd || !HitSplitter(point)) {
        handled = FALSE;
        return 0;
    }
    ::SetCursor(SizeCursor());
    return TRUE;
}

LRESULT CAddressBar::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    const POINT point = PointFromLParam(lParam);
    if (!HitSplitter(point)) {
        handled = FALSE;
        return 0;
    }
    ::SetCapture(m_hWnd);
    m_splitterAnchor = point;
    return 0;
}

LRESULT CAddressBar::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    handled = FALSE;
    const POINT point = PointFromLParam(lParam);
    if (::GetCapture() != m_hWnd || (point.x == m_splitterAnchor.x && point.y == m_splitterAnchor.y))
        return 0;
    CWindowPosBatch batch;
    if (CWindowPos::MoveSplitter(batch, m_pathCombo, m_searchCombo, point.x - m_splitterAnchor.x, kMinBoxWidth,
                                 kMinBoxWidth))
        CWindowPos::Apply(batch);
    RECT search{};
    m_searchCombo.GetClientRect(&search);
    GetCurrentSetting().MainFrame.SearchCtrlWidth = search.right - search.left;
    // Each step is measured from the previous point, so without this the distance already moved
    // would be added again.
    m_splitterAnchor = point;
    return 0;
}

LRESULT CAddressBar::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL& handled)
{
    handled = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    return 0;
}

}  // namespace fvt
