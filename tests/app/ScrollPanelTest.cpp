/*
 * Drives the scroll bar panel of the main frame with window messages and then looks at the bar,
 * the view's layout and the view's queued action. ReadScrollInfo reads back what the bar shows,
 * while SendScroll poses as the bar by sending WM_VSCROLL with its handle to the panel. Tests that
 * need something to scroll set two layout rows, apply the setting and then open 30 pictures. A
 * scroll step stays queued until the view is ticked, so a test can inspect the action before the
 * layout changes.
 */
#include "PanelBed.h"

#include "support/MessagePump.h"
#include "../uikit/RectText.h"
#include "uikit/controls/AutoHideManager.h"
#include "view/ActionScroll.h"

#include <gtest/gtest.h>

namespace {

using app_test::PanelTest;

SCROLLINFO ReadScrollInfo(HWND bar)
{
    // Zeroed first, so a failed call reads as an empty range instead of stack garbage. SB_CTL
    // means that the handle is the scroll bar control itself, not a window with a built-in bar.
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    ::GetScrollInfo(bar, SB_CTL, &info);
    return info;
}

class ScrollPanel : public PanelTest
{
protected:
    void SendScroll(int code)
    {
        ::SendMessageW(Scroll().m_hWnd, WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(Scroll().m_scrollBar));
    }
    // Drops a queued action without running it.
    void SettleView()
    {
        // Each round steps the view before asking whether it is idle. A failed ASSERT leaves this
        // helper only, and the calling test goes on.
        ASSERT_TRUE(fvt_test::PollUntil([this] {
            TickView();
            return IsViewIdle();
        }));
    }
};

// Before the frame's settings apply, the view has no layout yet.
class ScrollPanelUnapplied : public PanelTest
{
protected:
    // Set in the constructor because gtest calls SetUp after construction, so the flag is already
    // off by then.
    ScrollPanelUnapplied() { m_applySettings = false; }
};

}  // namespace

TEST(ScrollPanelWidth, FollowsTheLineHeightOverEighteen)
{
    const struct
    {
        int scrollBar;
        int lineHeight;
        // The result is scrollBar * lineHeight / 18, rounded to the nearest pixel: 17 * 27 / 18 =
        // 25.5 gives 26, and 16 * 22 / 18 = 19.6 gives 20. A width of 0 stays 0.
        int width;
    } cases[] = {{17, 18, 17}, {17, 36, 34}, {17, 27, 26}, {16, 22, 20}, {0, 18, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scrollBar << " at " << c.lineHeight);
        EXPECT_EQ(c.width, fvt::CScrollPanel::CalcWidth(c.scrollBar, c.lineHeight));
    }
}

TEST_F(ScrollPanel, IsTheRightBarWithTheWidthOfItsSetting)
{
    CAutoHideManager* manager = Frame().GetAutoHide().At(fvt::CMainFrame::kScrollBar);
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(Scroll().m_hWnd, manager->m_hBar);
    EXPECT_EQ(CAutoHideManager::EDGE_RIGHT, manager->m_edge);
    m_bed->m_setting.Design.ScrollBarWidth = 18;
    Frame().ApplySetting();
    const TEXTMETRICW& metric = Frame().GetTextMetric();
    RECT window{};
    ::GetWindowRect(Scroll().m_hWnd, &window);
    // The line height is the font height plus both leadings, so the expected width follows
    // whatever font the frame has at run time.
    EXPECT_EQ(fvt::CScrollPanel::CalcWidth(18, metric.tmHeight + metric.tmInternalLeading + metric.tmExternalLeading),
              window.right - window.left);
}

TEST_F(ScrollPanel, ThePinAreaIsSquareAndTheBarTakesTheRest)
{
    ::MoveWindow(Scroll().m_hWnd, 0, 0, 20, 300, TRUE);
    // At 20 by 300 the pin area takes a 20 by 20 square at the top, and the bar gets the remaining
    // rows, 20 to 300.
    EXPECT_EQ(fvt_test::RectText({0, 0, 20, 20}), fvt_test::RectText(Scroll().m_pinButton.m_rect));
    RECT bar{};
    ::GetWindowRect(Scroll().m_scrollBar, &bar);
    ::MapWindowPoints(nullptr, Scroll().m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(fvt_test::RectText({0, 20, 20, 300}), fvt_test::RectText(bar));
    // Wider than tall: the pin area stops at the bottom.
    ::MoveWindow(Scroll().m_hWnd, 0, 0, 40, 30, TRUE);
    EXPECT_EQ(fvt_test::RectText({0, 0, 40, 30}), fvt_test::RectText(Scroll().m_pinButton.m_rect));
}

TEST_F(ScrollPanel, AfterAViewStepTheBarShowsTheLayoutsRange)
{
    // Read before any picture is open, so that the range checked further down must come from the
    // layout.
    const SCROLLINFO empty = ReadScrollInfo(Scroll().m_scrollBar);
    EXPECT_EQ(0, empty.nMax);
    m_bed->m_setting.Layout.Rows = 2;
    Frame().ApplySetting();
    ASSERT_TRUE(OpenPictures(30));
    // The expected values are asked from the layout itself for 30 pictures, so the test holds no
    // numbers that depend on window or font size.
    SCROLLINFO expected{};
    expected.cbSize = sizeof(expected);
    View().GetLayout()->GetScrollInfo(expected, 30);
    const SCROLLINFO shown = ReadScrollInfo(Scroll().m_scrollBar);
    // Without this check two empty ranges would compare equal and the test would pass with nothing
    // to scroll.
    EXPECT_GT(shown.nMax, 0);
    EXPECT_EQ(expected.nMin, shown.nMin);
    EXPECT_EQ(expected.nMax, shown.nMax);
    EXPECT_EQ(expected.nPage, shown.nPage);
    EXPECT_EQ(expected.nPos, shown.nPos);
}

TEST_F(ScrollPanel, AJumpScrollsAtOnceWhileStepsQueueActions)
{
    m_bed->m_setting.Layout.Rows = 2;
    Frame().ApplySetting();
    ASSERT_TRUE(OpenPictures(30));
    // Kept from before the jump: its column count turns the bar's last row into the expected first
    // picture.
    const fvt::CLayoutPtr layout = View().GetLayout();

    SendScroll(SB_BOTTOM);
    const SCROLLINFO info = ReadScrollInfo(Scroll().m_scrollBar);
    // No tick runs between the message and this check, so the layout must have moved while
    // SB_BOTTOM was being handled.
    EXPECT_EQ(layout->RowToIndex(info.nMax, layout->m_cols), View().GetLayout()->m_first);
    EXPECT_NE(0, View().GetLayout()->m_first);
    // An action left over from the jump would satisfy the "not idle" check in the loop below.
    SettleView();

    const struct
    {
        int code;
        // The kinds alternate on purpose. The view is not settled between rounds, so the action of
        // the previous round may still be queued, and the change of kind shows that the new
        // message replaced it.
        bool page;
    } queued[] = {{SB_LINEUP, false}, {SB_PAGEUP, true}, {SB_LINEDOWN, false}, {SB_PAGEDOWN, true}};
    for (const auto& c : queued) {
        SCOPED_TRACE(c.code);
        // Holding the pointer keeps the old layout alive, so a new one cannot get the same address
        // and pass for it.
        const fvt::CLayoutPtr before = View().GetLayout();
        SendScroll(c.code);
        ASSERT_FALSE(IsViewIdle());
        EXPECT_EQ(c.page, dynamic_cast<fvt::CActionPage*>(View().GetAction().get()) != nullptr);
        EXPECT_EQ(before, View().GetLayout());
    }
}

TEST_F(ScrollPanel, TheWheelQueuesAScrollMarkedAsWheel)
{
    m_bed->m_setting.Layout.Rows = 2;
    Frame().ApplySetting();
    ASSERT_TRUE(OpenPictures(30));
    ::SendMessageW(Scroll().m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    // The wheel delta travels as a signed 16-bit value in the high word of wParam, hence the cast
    // of -WHEEL_DELTA to WORD.
    const auto* action = dynamic_cast<fvt::CActionScroll*>(View().GetAction().get());
    ASSERT_NE(nullptr, action);
    EXPECT_EQ(nullptr, dynamic_cast<const fvt::CActionPage*>(action));
    // The mask picks out one bit, so other flags may be set beside it.
    EXPECT_EQ(16u, action->m_flags & 16u);
}

TEST_F(ScrollPanelUnapplied, InputDoesNothingWithoutALayout)
{
    ASSERT_EQ(nullptr, View().GetLayout());
    // Equal pointers afterwards mean that no input replaced the action; this reference also keeps
    // its address from being reused.
    const fvt::CActionPtr before = View().GetAction();
    for (const int code : {SB_LINEDOWN, SB_PAGEUP, SB_BOTTOM}) {
        ::SendMessageW(Scroll().m_hWnd, WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(Scroll().m_scrollBar));
        EXPECT_EQ(before, View().GetAction()) << code;
    }
    ::SendMessageW(Scroll().m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(before, View().GetAction());
    EXPECT_EQ(nullptr, View().GetLayout());
}

TEST_F(ScrollPanel, TheHideVetoHoldsWhileTheCaptureIsInside)
{
    bool cancel = false;
    Scroll().CanHide(nullptr, &cancel);
    EXPECT_FALSE(cancel);
    ::SetCapture(Scroll().m_scrollBar);
    // The capture is on the child bar and not on the panel's own window, so the veto has to cover
    // the panel's children as well.
    Scroll().CanHide(nullptr, &cancel);
    ::ReleaseCapture();
    EXPECT_TRUE(cancel);
}
