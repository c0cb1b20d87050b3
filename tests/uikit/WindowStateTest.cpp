/*
 * Runs the full-screen manager inside a real top-level frame and checks where the frame ends up
 * and when it becomes visible. Applying a setting places the hidden window and posts a message;
 * the show happens when that message is pumped, which ShowPosted does. The tests then compare the
 * window's actual rectangle with the normal rectangle the manager keeps, through moves, full
 * screen, maximising and restoring. The first test checks the rectangle arithmetic without a
 * window.
 */
#include "uikit/windows/FullScreenManager.h"
#include "uikit/windows/WindowState.h"

#include "atl/AtlWin.h"
#include "support/MessagePump.h"
#include "RectText.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using fvt_test::RectText;

// A hidden frame that chains the manager's map first, as the main frame does,
// and counts its initial shows.
class CStateFrame
    : public ATL::CWindowImpl<CStateFrame, ATL::CWindowW, ATL::CWinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0>>,
      public CFullScreenManager<CStateFrame, WM_APP>
{
public:
    using CFullScreen = CFullScreenManager<CStateFrame, WM_APP>;

    BEGIN_MSG_MAP(CStateFrame)
        MESSAGE_HANDLER(WM_SHOWWINDOW, OnShowWindow)
        CHAIN_MSG_MAP(CFullScreen)
    END_MSG_MAP()

    CStateFrame() { Create(nullptr, kCreated, L"Frame"); }
    // The window has to go before the object does, because its messages are routed to this
    // object's map.
    ~CStateFrame()
    {
        if (m_hWnd)
            DestroyWindow();
    }

    // Counts the arrival even when the show has already been done, then lets the manager act on
    // it.
    void OnShowInitial() override
    {
        ++m_initialShows;
        CFullScreen::OnShowInitial();
    }
    void OnFullScreenChanged(void*) override {}

    RECT WindowRect() const
    {
        RECT rect{};
        ::GetWindowRect(m_hWnd, &rect);
        return rect;
    }

    // Also the place a frame is expected to keep when the stored bounds are empty.
    static constexpr RECT kCreated{50, 60, 450, 360};
    int m_initialShows = 0;
    int m_showings = 0;

private:
    // wParam is nonzero for a show and zero for a hide. Leaving the message unhandled passes it on
    // to the manager's map and the default handling.
    LRESULT OnShowWindow(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if (wParam)
            ++m_showings;
        handled = FALSE;
        return 0;
    }
};

CWindowState State(RECT bounds, bool fullScreen = false, bool maximized = false)
{
    CWindowState state;
    state.fullScreen = fullScreen;
    state.maximized = maximized;
    state.normalBounds = bounds;
    return state;
}

// Delivers the posted initial show.
void ShowPosted(CStateFrame& frame)
{
    // After two applies the first message may already meet this condition while the second is
    // still queued; the extra pump delivers that one too.
    ASSERT_TRUE(fvt_test::PollUntil([&] { return frame.m_initialShows > 0 && !frame.IsShowPending(); }));
    fvt_test::PumpMessages();
}

}  // namespace

TEST(WindowStateTest, EmptyBoundsAndTheShiftOntoTheScreen)
{
    // One pixel each way is enough. A zero or negative width or height makes the bounds empty.
    EXPECT_FALSE(IsEmptyBounds({100, 100, 101, 101}));
    for (const RECT& bounds : {RECT{0, 0, 0, 0}, RECT{100, 100, 100, 500}, RECT{100, 100, 900, 100},
                               RECT{100, 100, 50, 500}, RECT{100, 500, 900, -20}}) {
        SCOPED_TRACE(RectText(bounds));
        EXPECT_TRUE(IsEmptyBounds(bounds));
    }

    const RECT screen{0, 0, 1280, 1024};
    // The size is kept and only the place changes. The 400 x 300 window at 1000, 900 moves to 1280
    // - 400 = 880 and 1024 - 300 = 724. One larger than the screen is put at the top left corner,
    // where its caption can be reached, and hangs over on the right or below.
    struct
    {
        RECT bounds;
        RECT expected;
    } const cases[] = {
        {{100, -300, 900, 300}, {100, 0, 900, 600}},
        {{100, 100, 900, 600}, {100, 100, 900, 600}},
        {{1000, 900, 1400, 1200}, {880, 724, 1280, 1024}},
        {{-200, 50, 300, 450}, {0, 50, 500, 450}},
        {{-100, -100, 2000, 1500}, {0, 0, 2100, 1600}},
        {{500, 500, 2000, 1700}, {0, 0, 1500, 1200}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(RectText(test.bounds));
        EXPECT_EQ(RectText(ShiftIntoScreen(test.bounds, screen)), RectText(test.expected));
    }
    // A screen may start left of zero, so the limit is its own left edge: the 400-pixel window
    // moves to -1280 and ends at -880.
    const RECT offset{-1280, 0, 1280, 1024};
    EXPECT_EQ(RectText(ShiftIntoScreen({-1400, 10, -1000, 410}, offset)), RectText({-1280, 10, -880, 410}));
}

TEST(WindowStateTest, TheStoredBoundsMoveTheHiddenWindowOntoTheScreenBeforeItShows)
{
    CStateFrame frame;
    frame.ApplyWindowSetting(State({100, -300, 900, 300}));
    EXPECT_EQ(RectText(frame.WindowRect()), RectText({100, 0, 900, 600}));
    EXPECT_FALSE(frame.IsWindowVisible()) << "shown only by the posted message";
    EXPECT_TRUE(frame.IsShowPending());
    ShowPosted(frame);
    EXPECT_TRUE(frame.IsWindowVisible());
    EXPECT_FALSE(::IsZoomed(frame.m_hWnd));
    EXPECT_EQ(RectText(frame.GetNormalRect()), RectText({100, 0, 900, 600}));

    // The call takes a size, the rectangle holds edges: 120 + 500 = 620 and 130 + 400 = 530.
    frame.SetWindowPos(nullptr, 120, 130, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(RectText(frame.GetNormalRect()), RectText({120, 130, 620, 530})) << "moves keep it current";
}

TEST(WindowStateTest, EmptyBoundsKeepThePlaceWindowsGave)
{
    for (const RECT& bounds : {RECT{0, 0, 0, 0}, RECT{100, 100, 100, 500}, RECT{100, 500, 900, 200}}) {
        SCOPED_TRACE(RectText(bounds));
        CStateFrame frame;
        frame.ApplyWindowSetting(State(bounds));
        ShowPosted(frame);
        EXPECT_TRUE(frame.IsWindowVisible());
        EXPECT_EQ(RectText(frame.WindowRect()), RectText(CStateFrame::kCreated));
    }
}

TEST(WindowStateTest, TwoAppliesBeforeTheMessageShowOnce)
{
    CStateFrame frame;
    frame.ApplyWindowSetting(State({100, 100, 500, 400}));
    // Replaces the bounds of the first call while the window is still hidden, so the later setting
    // decides the place.
    frame.ApplyWindowSetting(State({200, 150, 700, 550}));
    ShowPosted(frame);
    EXPECT_EQ(frame.m_initialShows, 2) << "both messages arrive";
    EXPECT_EQ(frame.m_showings, 1);
    EXPECT_EQ(RectText(frame.WindowRect()), RectText({200, 150, 700, 550}));
}

TEST(WindowStateTest, AFrameClosedFullScreenStartsFullScreenAndLeavesToItsBounds)
{
    CStateFrame frame;
    // Taken while the frame is hidden, which is why the comparison at the end leaves out
    // WS_VISIBLE.
    const DWORD style = frame.GetStyle();
    frame.ApplyWindowSetting(State({200, 100, 800, 500}, true));
    ShowPosted(frame);
    ASSERT_TRUE(frame.IsFullScreen());
    EXPECT_TRUE(frame.IsWindowVisible());
    MONITORINFOEXW monitor;
    ASSERT_TRUE(GetMonitorInfoFromWindow(frame.m_hWnd, MONITOR_DEFAULTTONEAREST, monitor));
    // The whole monitor counts here, not the work area without the taskbar.
    EXPECT_EQ(RectText(frame.WindowRect()), RectText(monitor.rcMonitor));
    EXPECT_EQ(frame.GetStyle() & WS_CAPTION, 0u);
    EXPECT_EQ(RectText(frame.GetNormalRect()), RectText({200, 100, 800, 500})) << "full screen is no normal state";

    // The setting is dropped rather than kept for later: leaving full screen below returns to the
    // bounds from before.
    frame.ApplyWindowSetting(State({10, 10, 300, 300}));
    EXPECT_FALSE(frame.IsShowPending()) << "a full-screen frame stays";

    frame.SetFullScreen(false);
    EXPECT_EQ(RectText(frame.WindowRect()), RectText({200, 100, 800, 500}));
    EXPECT_EQ(frame.GetStyle() & ~WS_VISIBLE, style & ~WS_VISIBLE);
}

TEST(WindowStateTest, RestoringAMaximisedFrameReturnsToTheStoredBounds)
{
    CStateFrame frame;
    frame.ApplyWindowSetting(State({150, 120, 750, 520}, false, true));
    ShowPosted(frame);
    ASSERT_TRUE(::IsZoomed(frame.m_hWnd));
    EXPECT_TRUE(frame.IsWindowVisible());
    EXPECT_EQ(RectText(frame.GetNormalRect()), RectText({150, 120, 750, 520}));

    frame.ApplyWindowSetting(State({10, 10, 300, 300}));
    EXPECT_FALSE(frame.IsShowPending()) << "a maximised frame stays";

    frame.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(::IsZoomed(frame.m_hWnd));
    EXPECT_EQ(RectText(frame.WindowRect()), RectText({150, 120, 750, 520}));

    frame.ShowWindow(SW_MAXIMIZE);
    ASSERT_TRUE(::IsZoomed(frame.m_hWnd));
    // Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so the command must be
    // recognised with those bits set, as a double click on the caption sends it.
    frame.SendMessage(WM_SYSCOMMAND, SC_RESTORE | HTCAPTION, 0);
    EXPECT_EQ(RectText(frame.WindowRect()), RectText({150, 120, 750, 520})) << "the caption's double click";
}
