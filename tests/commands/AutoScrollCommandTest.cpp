/*
 * Runs the auto-scroll command in a started program with one picture far longer than the view, and
 * checks which steps it plans, when it moves and what it returns. The tick time is handed in by
 * each test, so pauses of seconds pass without waiting. A first run makes the plan, and later runs
 * wait, move or report the end. Settings that shape the plan therefore have to be in place before
 * that run, or be followed by a reset.
 */
#include "app/CommandSlots.h"
#include "commands/fixture/ProgramBed.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"

#include "app/MainFrame.h"
#include "app/PlayPanel.h"
#include "commands/slideshow/CommandAutoScroll.h"
#include "commands/table/CommandTable.h"
#include "render/layout/CalcImageRect.h"
#include "render/layout/Layout.h"
#include "settings/Setting.h"
#include "support/PngWriter.h"
#include "view/ActionLayout.h"
#include "view/MainView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using commands_test::CProgramBed;
using fvt::ScrollDir;

// One picture of a size in the bed's folder, shown zoomed from its top
// left; the auto-scroll is run with scripted tick times.
class AutoScrollCommand : public ::testing::Test
{
protected:
    // The panel is reached only after a successful start, which m_started records; a slideshow
    // still playing is stopped before the bed goes away.
    void TearDown() override
    {
        if (m_started && Panel().IsPlaying())
            Panel().SetPlayImage(false);
    }

    void WritePicture(const std::wstring& name, int width, int height)
    {
        const std::string bytes = fvt_test::WritePng({fvt_test::SolidFrame(width, height, 0xFF336699)});
        std::ofstream(std::filesystem::path(m_bed.Root()) / name, std::ios::binary) << bytes;
    }
    // The picture and the directions are set up before the bed starts, then rate 1.0 gives the
    // picture room to scroll.
    void Start(int width, int height, const std::wstring& dirs = L"D|F")
    {
        WritePicture(L"pic.png", width, height);
        m_bed.Setting().Play.SetAutoScrollDirs(dirs);
        ASSERT_TRUE(m_bed.Start());
        m_started = true;
        Panel().ApplySetting();
        Zoom(::RateType::CUSTOM, 1.0);
    }
    void Zoom(::RateType type, double rate)
    {
        m_bed.View().PushAction(fvt::CActionRate::Create(type, rate, 0, {0.0, 0.0}, nullptr), true);
        ASSERT_TRUE(m_bed.WaitViewIdle());
        // The new layout may come later than the idle view, so wait until some scroll range
        // exists. FIT is left out because it has no range, and the wait could not succeed.
        if (type != ::RateType::FIT) {
            ASSERT_TRUE(CProgramBed::WaitFor([&] { return Room().highY - Room().lowY + Room().highX - Room().lowX > 0; }));
        }
    }
    // The reset drops the plan made for the old directions, so the next run plans again.
    void SetDirs(const std::wstring& dirs)
    {
        m_bed.Setting().Play.SetAutoScrollDirs(dirs);
        Panel().ApplySetting();
        Command().ResetAutoScroll();
    }

    fvt::CPlayPanel& Panel() { return *m_bed.Frame().GetPlayPanel(); }
    fvt::CCommandAutoScroll& Command() { return m_bed.SlotAs<fvt::CCommandAutoScroll>(fvt::kAutoScrollSlot); }
    // The scroll range still open from the current position: lowY rises towards 0 as the picture
    // travels down, and 0 means the bottom is reached. Without a layout the result is a default
    // room.
    CScrollRoom Room()
    {
        const fvt::CLayoutPtr layout = m_bed.View().GetLayout();
        CScrollRoom room;
        const auto calc = layout ? layout->CreateCalcImageRect() : nullptr;
        if (!calc)
            return room;
        POINT correction{}, low{}, high{};
        calc->GetScrollRange(correction, low, high, *layout);
        return {double(low.x), double(low.y), double(high.x), double(high.y)};
    }
    // One run as the play panel makes it on a tick.
    UINT Run(DWORD time, DWORD status = 0)
    {
        fvt::IAutoScrollStep& step = *m_bed.Table().GetAutoScroll();
        // The tick has to be set before the step is executed, since it carries the time the step
        // reckons with. A result of 0 means the scroll is still under way; a string id tells why
        // it is over.
        step.SetAutoScrollTick({status, time});
        const UINT id = step.ExecAutoScrollSilent();
        EXPECT_TRUE(m_bed.WaitViewIdle());
        return id;
    }

    CProgramBed m_bed;
    bool m_started = false;
};

TEST_F(AutoScrollCommand, ThePlanKeepsTheDirectionsWithRoom)
{
    Start(40, 4000);
    // The picture is 40 wide and fits across, so of "D|F" only D has room and stays in the plan.
    ASSERT_EQ(0.0, Room().lowX);
    ASSERT_EQ(0.0, Room().highX);
    EXPECT_EQ(0u, Run(1000));
    EXPECT_EQ(fvt::CScrollSteps{ScrollDir::D}, Command().m_steps);
    EXPECT_TRUE(Command().m_wait);
    // An empty path: the slideshow goes on at once.
    SetDirs(L"");
    EXPECT_EQ(IDS_SCROLL_AT_END, Run(2000));
    EXPECT_FALSE(Command().m_wait);
    // Fitted to the view, the picture has no range at all, which is reported apart from a path
    // that has ended.
    Zoom(::RateType::FIT, 0);
    EXPECT_EQ(IDS_NO_ROOM_TO_SCROLL, Run(3000));
}

// Back in the grid (not zoomed) there is no room to travel.
TEST_F(AutoScrollCommand, TheGridHasNoRoom)
{
    WritePicture(L"pic2.png", 40, 4000);
    Start(40, 4000);
    ASSERT_EQ(0u, Run(1000));
    m_bed.Command(ID_ZOOMING);
    ASSERT_TRUE(m_bed.WaitViewIdle());
    ASSERT_EQ(0.0, m_bed.View().GetLayout()->m_rate);
    EXPECT_EQ(IDS_NO_ROOM_TO_SCROLL, Run(2000));
}

TEST_F(AutoScrollCommand, TheSpeedSpreadsThePathOverThePeriod)
{
    Start(40, 4000);
    const struct {
        DWORD period;
        DWORD start;
        DWORD end;
        double movingMs;
    } cases[] = {{5000, 1000, 1000, 3000}, {2000, 500, 500, 1000}};
    // The period is split into a start pause, the movement and an end pause: 5000 = 1000 + 3000 +
    // 1000 and 2000 = 500 + 1000 + 500. The reset makes each period get a plan of its own.
    for (const auto& c : cases) {
        Panel().SetSlideshowTime(c.period);
        Command().ResetAutoScroll();
        ASSERT_EQ(0u, Run(1000));
        const fvt::CCommandAutoScroll& command = Command();
        EXPECT_EQ(c.start, command.m_speed.startPause) << c.period;
        EXPECT_EQ(0u, command.m_speed.turnPause) << c.period;
        EXPECT_EQ(c.end, command.m_speed.endPause) << c.period;
        const double rate = m_bed.Setting().Motion.RefreshRate;
        const double yroom = Room().highY - Room().lowY;
        // Speed is a distance per refresh, so speed times refresh rate times the moving seconds
        // must give the whole vertical room.
        EXPECT_NEAR(yroom, command.m_speed.speed * rate * c.movingMs / 1000, 1e-6 * yroom) << c.period;
    }
}

TEST_F(AutoScrollCommand, AHeldSlideshowRestartsTheWait)
{
    Start(40, 4000);
    Panel().SetSlideshowTime(5000);
    ASSERT_EQ(0u, Run(10000));
    EXPECT_EQ(0u, Run(10500));
    EXPECT_FALSE(Command().m_moved);
    // The start pause of 1000 ms now counts from 10800. At 11500 only 700 ms have passed, though
    // 1500 since the first run; at 11800 the pause is over and the picture moves.
    Command().RestartAutoScrollWait(10800);
    EXPECT_EQ(0u, Run(11500));
    EXPECT_FALSE(Command().m_moved);
    const double before = Room().lowY;
    EXPECT_EQ(0u, Run(11800));
    EXPECT_TRUE(Command().m_moved);
    EXPECT_GT(Room().lowY, before);
}

TEST_F(AutoScrollCommand, APeriodOfZeroReachesTheEndAtOnce)
{
    Start(40, 4000);
    Panel().SetSlideshowTime(0);
    ASSERT_EQ(0u, Run(10000));
    // With period 0 there is no start pause, so the run that makes the plan also travels the path.
    EXPECT_TRUE(Command().m_moved);
    EXPECT_EQ(0.0, Room().lowY);
    // The end wait, then the path is done.
    Run(20000);
    EXPECT_EQ(IDS_SCROLL_AT_END, Run(30000));
}

// The path runs to its end at once (period 0) while the visible images are
// not ready: the return step and the path are appended.
TEST_F(AutoScrollCommand, AnAnimationStillPlayingTravelsDownAgain)
{
    Start(40, 4000);
    Panel().SetSlideshowTime(0);
    ASSERT_EQ(0u, Run(10000));
    EXPECT_EQ(0u, Run(20000, fvt::TickStatus::NotLoaded));
    // U goes back to the top and the second D repeats the path, so the slideshow does not move on
    // yet.
    EXPECT_EQ((fvt::CScrollSteps{ScrollDir::D, ScrollDir::U, ScrollDir::D}), Command().m_steps);
}

TEST_F(AutoScrollCommand, AnAnimationStillPlayingTravelsForwardAgain)
{
    Start(4000, 40, L"F");
    Panel().SetSlideshowTime(0);
    ASSERT_EQ(0u, Run(10000));
    EXPECT_EQ(0u, Run(20000, fvt::TickStatus::NotLoaded));
    // The wide picture has sideways room only, so the return step is B instead of U.
    EXPECT_EQ((fvt::CScrollSteps{ScrollDir::F, ScrollDir::B, ScrollDir::F}), Command().m_steps);
}

TEST_F(AutoScrollCommand, StopForgetsThePlan)
{
    Start(40, 4000);
    ASSERT_EQ(0u, Run(1000));
    // The run has made a plan with a target, which shows that the later check sees it dropped by
    // the stop.
    EXPECT_TRUE(Command().m_target);
    m_bed.Command(ID_PLAY);
    m_bed.Command(ID_STOP);
    EXPECT_FALSE(Panel().IsPlaying());
    EXPECT_FALSE(Command().m_target);
}

}  // namespace
