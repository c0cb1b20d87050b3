/*
 * Checks when the view hides a pointer that has stayed still, what brings it back and which cursor
 * WM_SETCURSOR then sets. Time is the bed's own clock: a test offers the view a message, ticks by
 * a chosen number of milliseconds and asks for the state. The hiding settings are global and the
 * fixture's view is shared, so the fixture puts the defaults back before and after each of its
 * tests.
 */
#include "ViewBed.h"

#include "foundation/TimerResolution.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "view/ActionPosition.h"

#include <gtest/gtest.h>

using namespace view_test;

namespace {

// The pointer over a listed view, on the auto-hide settings the program
// starts with unless a test says otherwise.
class MainViewCursorTest : public CSharedViewBedTest<MainViewCursorTest, 30>
{
protected:
    void SetUp() override { ApplyHiding(fvt::CUISetting().AutoHideCursorType, false); }
    void TearDown() override { ApplyHiding(fvt::CUISetting().AutoHideCursorType, false); }

    // ApplySettings is what makes the view take these values in, so they are written before it.
    // The timer is stopped last, which leaves the test's own ticks to move time on.
    void ApplyHiding(fvt::AutoHideCursorType type, bool playing)
    {
        GetCurrentSetting().UI.AutoHideCursorType = type;
        GetCurrentSetting().UI.AutoHideCursorTime = fvt::CUISetting().AutoHideCursorTime;
        Bed().m_host.m_playing = playing;
        View().ApplySettings();
        View().StopHybridTimer();
    }

    // What the frame's message filter hands the view.
    bool Offer(UINT message) { return View().OnAnyMouseMessage(MSG{View().m_hWnd, message, 0, 0, 0, {}}); }

    // The hand is set first as a marker: a WM_SETCURSOR that changed nothing would return it, and
    // it matches neither the arrow nor the null the tests expect.
    HCURSOR CursorShown()
    {
        ::SetCursor(Bed().m_host.m_cursors[fvt::CursorHand]);
        View().SendMessageW(WM_SETCURSOR, reinterpret_cast<WPARAM>(View().m_hWnd), HTCLIENT);
        return ::GetCursor();
    }

    static DWORD StillTime() { return fvt::CUISetting().AutoHideCursorTime; }
};

}  // namespace

TEST_F(MainViewCursorTest, OnTheDefaultsAStillPointerHidesAndAnyMouseMessageShowsItAgain)
{
    ASSERT_EQ(GetCurrentSetting().UI.AutoHideCursorType, fvt::AutoHideCursorType::Always);
    // Content that still moves gives the pointer the kind of what lies under it.
    ASSERT_TRUE(Bed().Settle());
    View().SetCursorKind(fvt::CursorArrow);
    EXPECT_FALSE(Offer(WM_MOUSEMOVE)) << "the filter never consumes a mouse message";
    // The limit is exact: one millisecond short of the still time the pointer still shows, and the
    // next one hides it.
    Bed().Tick(StillTime() - 1);
    EXPECT_FALSE(View().IsCursorHidden());
    EXPECT_EQ(CursorShown(), Bed().m_host.m_cursors[fvt::CursorArrow]);
    Bed().Tick(1);
    EXPECT_TRUE(View().IsCursorHidden());
    EXPECT_EQ(CursorShown(), nullptr);

    Offer(WM_KEYDOWN);
    EXPECT_TRUE(View().IsCursorHidden()) << "a key is no mouse message";
    EXPECT_FALSE(Offer(WM_MOUSEWHEEL));
    EXPECT_FALSE(View().IsCursorHidden());
    EXPECT_EQ(CursorShown(), Bed().m_host.m_cursors[fvt::CursorArrow]);
}

TEST(MainViewCursor, AfterStartThePointerShowsForTheStillTimeAsAfterAMove)
{
    // The settings are written before the bed is built. No mouse message follows, so the still
    // time has to run from the start itself.
    GetCurrentSetting().UI.AutoHideCursorType = fvt::CUISetting().AutoHideCursorType;
    GetCurrentSetting().UI.AutoHideCursorTime = fvt::CUISetting().AutoHideCursorTime;
    CViewBed bed;
    bed.Tick(fvt::CUISetting().AutoHideCursorTime - 1);
    EXPECT_FALSE(bed.m_view.IsCursorHidden()) << "hidden before the mouse was still for long";
    bed.Tick(1);
    EXPECT_TRUE(bed.m_view.IsCursorHidden());
}

TEST_F(MainViewCursorTest, TheModeAndTheSlideshowDecideWhetherAStillPointerHides)
{
    using Type = fvt::AutoHideCursorType;
    const struct {
        Type type;
        bool playing;
        bool hides;
    } cases[] = {
        {Type::Always, false, true}, {Type::Playing, true, true}, {Type::Playing, false, false}, {Type::Not, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 2 + c.playing);
        ApplyHiding(c.type, c.playing);
        // Shows the pointer again and restarts the still time; without it the hidden state of one
        // case would run on into the next.
        Offer(WM_MOUSEMOVE);
        Bed().Tick(StillTime());
        EXPECT_EQ(View().IsCursorHidden(), c.hides);
    }
}

TEST_F(MainViewCursorTest, AMouseMessageStampsTheClockWhileMotionsAdvanceByTheTimeBetweenTicks)
{
    CTimerResolution stamp(1);
    ASSERT_TRUE(stamp.IsGlobal());
    ASSERT_TRUE(Bed().Settle());
    View().PushAction(fvt::CActionScrollTo::Create(4, 0), false);
    Bed().Tick();
    const fvt::CMotionPtr motion = View().GetMotion();
    ASSERT_TRUE(motion);
    const double before = motion->m_progress;

    // Ten milliseconds pass without a tick, then the mouse message stamps the clock. The next tick
    // adds 6, so the motion is owed 10 + 6 = 16; counted from the stamp it would get only 6.
    Bed().m_now += 10;
    Offer(WM_MOUSEMOVE);
    EXPECT_EQ(stamp.GetTime(), Bed().m_now);
    Bed().Tick(6);
    ASSERT_EQ(View().GetMotion(), motion);
    EXPECT_DOUBLE_EQ(motion->m_progress - before, 16 * motion->m_speed / 1000.0)
        << "the motion lost the time before the mouse message";
    EXPECT_EQ(stamp.GetTime(), Bed().m_now);
    Bed().Tick(5000);
    EXPECT_FALSE(View().GetMotion());
}

TEST_F(MainViewCursorTest, ABarLyingOverTheViewKeepsThePointerWhenTheViewHidesItsOwn)
{
    RECT view{};
    View().GetWindowRect(&view);
    const HWND bar = ::CreateWindowExW(0, L"BUTTON", L"bar", WS_CHILD | WS_VISIBLE, 0, 0, 100, 40,
                                       Bed().m_host.Handle(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(bar);
    ::SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    View().SetFocus();
    const HCURSOR arrow = Bed().m_host.m_cursors[fvt::CursorArrow];
    // The bar is 100 by 40 at the host's corner, so the offset 10, 10 falls on it and 200, 150
    // falls beside it on the view.
    const struct {
        POINT at;
        HCURSOR after;
    } cases[] = {{{view.left + 10, view.top + 10}, arrow}, {{view.left + 200, view.top + 150}, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after ? "over the bar" : "over the view");
        // Shown first, so that the hiding below is a real change in both rounds.
        View().SetCursorHidden(false);
        ::SetCursorPos(c.at.x, c.at.y);
        ::SetCursor(arrow);
        View().SetCursorHidden(true);
        EXPECT_EQ(::GetCursor(), c.after);
    }
    View().SetCursorHidden(false);
    ::DestroyWindow(bar);
}
