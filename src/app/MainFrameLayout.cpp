/*
 * Places the frame's bars and the view, and decides when an unpinned bar may show. GetLayoutInput
 * gathers the size and pinned state of each bar that has a window, CalcFrameLayout turns them into
 * rectangles, and UpdateLayout moves the windows. OnWindowRectComing runs the same calculation for
 * a size the window does not have yet, and moves nothing. The pinned setters change m_autoHide and
 * lay out again when SetPinned returns true.
 */
#include "app/MainFrame.h"

#include "app/FrameLayout.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "uikit/controls/AutoHideManager.h"
#include "uikit/windows/InputUtil.h"
#include "uikit/windows/WindowUtil.h"
#include "view/MainView.h"

namespace fvt {

namespace {

// A rebar may refuse its place while it settles its bands.
constexpr int kMenuPanelAttempts = 10;

// The bar's own size across its edge: widths for the side and scroll
// panels, heights for the others.
int BarSize(HWND bar, size_t index)
{
    RECT client{};
    ::GetClientRect(bar, &client);
    // A side bar with a client area of 200 by 600 gives 200, a menu bar of 1000 by 30 gives 30.
    const bool across = index == CMainFrame::kSideBar || index == CMainFrame::kScrollBar;
    return across ? client.right - client.left : client.bottom - client.top;
}

void MoveBar(HWND host, HWND bar, const RECT& target, int attempts)
{
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const bool moved = ::MoveWindow(bar, target.left, target.top, target.right - target.left,
                                        target.bottom - target.top, TRUE) != FALSE;
        // Success is judged by where the bar really ended up, in the host's coordinates. After the
        // last attempt the bar is left as it is.
        const RECT placed = GetWindowRectIn(bar, host);
        if (moved && ::EqualRect(&target, &placed))
            return;
    }
}

// A popup menu, a dialog, a message popup or another frame is open.
bool IsAnotherWindowShown()
{
    CWindowCollector collector;
    collector.CollectThreadWindows(::GetCurrentThreadId());
    // The frame itself counts as one.
    return collector.m_windows.size() > 1;
}

}  // namespace

void CMainFrame::UpdateLayout(bool resizeBars)
{
    if (!CanLayOut())
        return;
    // Must come before GetLayoutInput, which reads the menu panel's height from its window.
    if (resizeBars)
        ResizeMenuBands();
    RECT client{};
    GetClientRect(&client);
    HWND bars[FRAME_BAR_COUNT]{};
    const CFrameLayoutRects rects = CalcFrameLayout(GetLayoutInput(client, bars));
    for (size_t index = 0; index < FRAME_BAR_COUNT; ++index)
        if (bars[index])
            MoveBar(m_hWnd, bars[index], rects.bars[index], index == kMenuBar ? kMenuPanelAttempts : 1);
    const RECT& view = rects.view;
    m_mainView->MoveWindow(view.left, view.top, view.right - view.left, view.bottom - view.top, TRUE);
    m_autoHide.ShowBars();
}

CFrameLayoutInput CMainFrame::GetLayoutInput(const RECT& client, HWND (&bars)[FRAME_BAR_COUNT]) const
{
    CFrameLayoutInput input;
    input.client = client;
    for (size_t index = 0; index < FRAME_BAR_COUNT; ++index) {
        bars[index] = GetBarWindow(index);
        if (bars[index])
            input.bars[index] = {true, BarSize(bars[index], index), m_autoHide.IsPinned(index)};
    }
    return input;
}

// The view readies its device for the size the layout will give it, while
// the window still shows its last frame.
void CMainFrame::OnWindowRectComing(const RECT& rect)
{
    if (!CanLayOut())
        return;
    // An empty rectangle grows into the borders alone. If it becomes -8, -31, 8, 8, a window of
    // 816 by 639 leaves a client area of 800 by 600.
    RECT frame{};
    ::AdjustWindowRectEx(&frame, GetStyle(), ::GetMenu(m_hWnd) != nullptr, GetExStyle());
    const RECT client{0, 0, (rect.right - rect.left) - (frame.right - frame.left),
                      (rect.bottom - rect.top) - (frame.bottom - frame.top)};
    HWND bars[FRAME_BAR_COUNT]{};
    const RECT view = CalcFrameLayout(GetLayoutInput(client, bars)).view;
    // Where the view will start, in its present client area: the frame's
    // client area keeps its top-left corner through the change.
    POINT present{};
    ::MapWindowPoints(m_mainView->m_hWnd, m_hWnd, &present, 1);
    m_mainView->PrepareClientSize({view.right - view.left, view.bottom - view.top},
                                  {view.left - present.x, view.top - present.y});
}

void CMainFrame::TrackAutoHide(DWORD now)
{
    if (!m_initialOpenDone || !m_autoHideIdle.IsDue(now) || !CanLayOut())
        return;
    // Reached only when a check really runs, so a skipped call does not restart the interval.
    m_autoHideIdle.SetLast(now);
    const DWORD position = ::GetMessagePos();
    POINT point = PointFromLParam(position);
    ScreenToClient(&point);
    m_autoHide.TrackCursor(point);
}

void CMainFrame::OnAutoHideShowing(void* sender, void* argument)
{
    // The veto is only set here, not cleared, so one that is already there stays. The setting for
    // the scroll bar matters only when that bar is the sender; the other two conditions hold back
    // whichever bar asks.
    bool& veto = *static_cast<bool*>(argument);
    const bool scrollHidden =
        sender == m_autoHide.At(kScrollBar) && !GetCurrentSetting().Layout.ShowScrollBar;
    if (scrollHidden || m_autoHide.AnyUnpinnedBarVisible() || IsAnotherWindowShown())
        veto = true;
}

void CMainFrame::ShowMenuPanel()
{
    if (CAutoHideManager* manager = m_autoHide.At(kMenuBar))
        manager->ShowBar();
}

bool CMainFrame::IsMenuPanelPinned() const
{
    return m_autoHide.IsPinned(kMenuBar);
}

// Changes the live state only: SaveSetting copies it from m_autoHide into the stored flag.
void CMainFrame::SetMenuPanelPinned(bool pinned)
{
    if (m_autoHide.SetPinned(kMenuBar, pinned))
        UpdateLayout(true);
}

bool CMainFrame::IsSidePanelPinned() const
{
    return m_autoHide.IsPinned(kSideBar);
}

void CMainFrame::SetSidePanelPinned(bool pinned)
{
    if (m_autoHide.SetPinned(kSideBar, pinned))
        UpdateLayout(true);
}

bool CMainFrame::IsScrollPanelPinned() const
{
    return m_autoHide.IsPinned(kScrollBar);
}

// Layout.ShowScrollBar is not written here; OnViewScrollBar changes it together with the pin.
void CMainFrame::SetScrollPanelPinned(bool pinned)
{
    if (m_autoHide.SetPinned(kScrollBar, pinned))
        UpdateLayout(true);
}

bool CMainFrame::IsPlayPanelPinned() const
{
    return m_autoHide.IsPinned(kPlayBar);
}

void CMainFrame::SetPlayPanelPinned(bool pinned)
{
    if (m_autoHide.SetPinned(kPlayBar, pinned))
        UpdateLayout(true);
}

}  // namespace fvt
