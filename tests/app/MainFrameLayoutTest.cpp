/*
 * Lays out the real main frame with plain static windows as its bars and compares positions in the
 * frame's client coordinates. SetUp creates the frame, registers a side and a play bar, runs a
 * layout and reads the client rectangle that the expected values are built from. The tests then
 * pin and unpin bars, ask whether a hidden bar may show, and drive the auto-hide tracking with a
 * clock of their own and the real cursor.
 */
#include "AppTestSupport.h"
#include "FrameBed.h"

#include "support/MessagePump.h"
#include "uikit/controls/AutoHideManager.h"
#include "uikit/windows/WindowUtil.h"
#include "view/MainView.h"
#include "view/ViewClock.h"

#include "../uikit/ControlHost.h"
#include "../uikit/RectText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using app_test::CFrameBed;
using fvt::CMainFrame;
using fvt_test::RectText;

bool Visible(HWND window)
{
    return ::IsWindowVisible(window) != FALSE;
}

// The real frame, shown, with a side panel 150 wide and a play panel 40
// high, both auto-hidden and hidden.
class MainFrameLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GLOBAL_TEXTS();
        m_bed.emplace();
        ASSERT_TRUE(Bed().Create());
        m_side = AddBar(CMainFrame::kSideBar, {0, 0, 150, 10}, CAutoHideManager::EDGE_LEFT);
        m_play = AddBar(CMainFrame::kPlayBar, {0, 0, 10, 40}, CAutoHideManager::EDGE_BOTTOM);
        Frame().UpdateLayout(true);
        Frame().GetClientRect(&m_client);
    }

    // The window is made without WS_VISIBLE, so the bar starts hidden. Only its size across the
    // edge counts: the side bar keeps its width of 150, while the layout stretches its height of
    // 10 over the client area.
    HWND AddBar(size_t index, RECT rect, int edge)
    {
        const HWND bar = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_BLACKRECT, rect.left, rect.top,
                                           rect.right - rect.left, rect.bottom - rect.top, Bed().Window(), nullptr,
                                           nullptr, nullptr);
        Frame().AddAutoHideBar(index, bar, edge);
        return bar;
    }

    CMainFrame& Frame() { return Bed().Frame(); }
    RECT View() { return GetWindowRectIn(Frame().GetMainView()->m_hWnd, Bed().Window()); }
    RECT Bar(HWND bar) { return GetWindowRectIn(bar, Bed().Window()); }

    // What the may-show listeners of the bar at index answer.
    bool Vetoed(size_t index)
    {
        // Raises the event by hand without showing the bar. The flag starts as false, so true can
        // only have come from a listener.
        bool veto = false;
        Frame().GetAutoHide().At(index)->OnBeforeShow(veto);
        return veto;
    }

    CFrameBed& Bed() { return *m_bed; }

    // Empty until SetUp fills it, so Bed and the helpers built on it must not be called before
    // that.
    std::optional<CFrameBed> m_bed;
    HWND m_side = nullptr;
    HWND m_play = nullptr;
    RECT m_client{};
};

}  // namespace

TEST_F(MainFrameLayout, AutoHiddenBarsCoverTheViewAndPinnedOnesTakeTheirRoom)
{
    const LONG w = m_client.right, h = m_client.bottom;
    EXPECT_EQ(RectText(View()), RectText(m_client)) << "the absent menu and scroll panels take no room";
    EXPECT_EQ(RectText(Bar(m_side)), RectText({0, 0, 150, h}));
    EXPECT_EQ(RectText(Bar(m_play)), RectText({0, h - 40, w, h}));
    EXPECT_FALSE(Visible(m_side));

    Frame().SetSidePanelPinned(true);
    EXPECT_TRUE(Frame().IsSidePanelPinned());
    EXPECT_TRUE(Visible(m_side)) << "a pinned bar shows";
    EXPECT_EQ(RectText(View()), RectText({150, 0, w, h}));
    EXPECT_EQ(RectText(Bar(m_play)), RectText({150, h - 40, w, h})) << "right of the pinned side panel";

    Frame().SetSidePanelPinned(false);
    Frame().SetPlayPanelPinned(true);
    EXPECT_EQ(RectText(Bar(m_play)), RectText({0, h - 40, w, h})) << "the whole width";
    EXPECT_EQ(RectText(View()), RectText({0, 0, w, h - 40}));
    EXPECT_EQ(RectText(Bar(m_side)), RectText({0, 0, 150, h})) << "over the view and the play panel";
    EXPECT_TRUE(Visible(m_side)) << "unpinning leaves the bar as it was";

    ::SetWindowPos(m_side, nullptr, 0, 0, 0, 40, SWP_NOZORDER | SWP_NOMOVE);
    // The resize above left the side bar with a width of 0, so this layout has no size to keep and
    // falls back to a third of the client width.
    Frame().UpdateLayout(false);
    EXPECT_EQ(RectText(Bar(m_side)), RectText({0, 0, w / 3, h})) << "never sized: a third";
}

TEST_F(MainFrameLayout, SettersRelayoutOnlyOnAChange)
{
    Frame().SetPlayPanelPinned(true);
    const HWND view = Frame().GetMainView()->m_hWnd;
    ::MoveWindow(view, 5, 5, 50, 50, FALSE);
    // The view moved by hand serves as a probe: a layout would put it back in place. It was moved
    // to 5, 5 with a size of 50, so finding {5, 5, 55, 55} means that none ran.
    Frame().SetPlayPanelPinned(true);
    EXPECT_EQ(RectText(View()), RectText({5, 5, 55, 55})) << "no change, no layout";
    // No scroll bar window was added in this test; the change of the pinned state alone is enough
    // to bring on a layout.
    Frame().SetScrollPanelPinned(true);
    EXPECT_TRUE(Frame().IsScrollPanelPinned());
    EXPECT_NE(RectText(View()), RectText({5, 5, 55, 55})) << "a change lays out";
    Frame().SetScrollPanelPinned(false);
    Frame().SetPlayPanelPinned(false);
    EXPECT_EQ(RectText(View()), RectText(m_client));
}

TEST_F(MainFrameLayout, ShowingsAreVetoedWhileSomethingElseIsShown)
{
    AddBar(CMainFrame::kScrollBar, {0, 0, 16, 10}, CAutoHideManager::EDGE_RIGHT);
    // The starting point has to be free of vetoes, or the checks below would not show which
    // condition caused one.
    ASSERT_FALSE(Vetoed(CMainFrame::kSideBar));
    EXPECT_FALSE(Vetoed(CMainFrame::kScrollBar));

    Bed().m_setting.Layout.ShowScrollBar = false;
    EXPECT_TRUE(Vetoed(CMainFrame::kScrollBar)) << "\"ShowScrollBar\" off";
    EXPECT_FALSE(Vetoed(CMainFrame::kSideBar));
    Bed().m_setting.Layout.ShowScrollBar = true;

    ::ShowWindow(m_play, SW_SHOWNA);
    EXPECT_TRUE(Vetoed(CMainFrame::kSideBar)) << "another unpinned bar is shown";
    Frame().SetPlayPanelPinned(true);
    EXPECT_FALSE(Vetoed(CMainFrame::kSideBar)) << "a pinned bar does not count";

    {
        // The inner scope removes the popup before the last check, which expects the veto to be
        // gone with it.
        fvt_test::CControlHost popup;
        popup.Show();
        EXPECT_TRUE(Vetoed(CMainFrame::kSideBar)) << "a second top-level window is shown";
    }
    EXPECT_FALSE(Vetoed(CMainFrame::kSideBar));
}

TEST_F(MainFrameLayout, TrackingWaitsForTheFirstShowingAndItsGate)
{
    // The view's own tick tracks too, while the pumps below run: it reads
    // the time this test drives.
    DWORD now = 5000;
    fvt::SetViewClock([&now] { return now; });
    // A shared_ptr runs its deleter even for a null pointer, which a unique_ptr would not do.
    // Declared after the time variable, it is destroyed first, so the clock lambda is gone before
    // the variable it refers to, also when an ASSERT leaves early.
    const std::shared_ptr<void> restoreClock(nullptr, [](void*) { fvt::SetViewClock({}); });
    ::SetForegroundWindow(Bed().Window());
    auto moveTo = [&](POINT client) {
        ::ClientToScreen(Bed().Window(), &client);
        ::SetCursorPos(client.x, client.y);
        // The tracking reads where the last message found the cursor.
        Frame().PostMessageW(WM_NULL, 0, 0);
        fvt_test::PumpMessages();
    };
    moveTo({0, m_client.bottom / 2});
    Frame().TrackAutoHide(now);
    EXPECT_FALSE(Visible(m_side)) << "not before the frame was shown once";

    Frame().ApplySetting();
    // Tracking does nothing while the first showing is pending, so wait for that to end before
    // trying the edge again.
    ASSERT_TRUE(fvt_test::PollUntil([&] { return !Frame().IsShowPending(); }));
    now = 10000;
    moveTo({0, m_client.bottom / 2});
    Frame().TrackAutoHide(now);
    EXPECT_TRUE(Visible(m_side)) << "the left edge shows the side panel";

    // The last pass ran at 10000. At 10099 only 99 ms have gone by and the call is ignored; at
    // 10100 it is 100 ms and the side panel hides. The ignored call must not count as a pass, or
    // 10100 would be just 1 ms after it.
    now = 10099;
    moveTo({m_client.right / 2, m_client.bottom / 2});
    Frame().TrackAutoHide(now);
    EXPECT_TRUE(Visible(m_side)) << "within 100 ms of the last pass";
    now = 10100;
    Frame().TrackAutoHide(now);
    EXPECT_FALSE(Visible(m_side));
}
