/*
 * Checks how a list of scroll steps and the room the image can move in become a scroll plan.
 * FilterScrollDirs takes out directions that have no room, BuildScrollSteps puts a return step in
 * front where one is needed, GetStartScrollDirs picks the starting edge for both axes, and
 * CalcAutoScrollStep turns time or speed settings into pauses and a distance per frame. The tests
 * call these functions separately, so no state passes from one to the next.
 */
#include "settings/AutoScrollPlan.h"

#include <gtest/gtest.h>

#include <cmath>

using fvt::ScrollDir;

namespace {

const DWORD D = ScrollDir::D;
const DWORD F = ScrollDir::F;
const DWORD R = ScrollDir::R;
const DWORD U = ScrollDir::U;

// 100 pixels of room across, 200 down.
const CScrollRoom kRoom{-100, -200, 0, 0};

// Gives a setting whose speed is worked out from the total time, in milliseconds; the other fields
// keep their defaults.
CPlaySetting TimeMode(DWORD time, DWORD start, DWORD turn, DWORD end)
{
    CPlaySetting play;
    play.AutoScrollFlags = fvt::AutoScrollFlags::UseAutoScrollTime;
    play.AutoScrollTime = time;
    play.AutoScrollStartTime = start;
    play.AutoScrollTurnTime = turn;
    play.AutoScrollEndTime = end;
    return play;
}

}  // namespace

TEST(AutoScrollPlan, FilterDropsDirectionsWithoutRoom)
{
    const fvt::CScrollSteps steps{D, F | U};
    // The old content R must be gone afterwards: the output list is replaced, not appended to.
    fvt::CScrollSteps out{R};
    FilterScrollDirs(steps, out, kRoom);
    EXPECT_EQ(steps, out);
    FilterScrollDirs(steps, out, {0, -200, 0, 0});
    EXPECT_EQ((fvt::CScrollSteps{D, U}), out);
    // One pixel across is enough to keep F, while D is cleared to 0. The emptied step stays in the
    // list, so the positions of the steps do not shift.
    FilterScrollDirs(steps, out, {-1, 0, 0, 0});
    EXPECT_EQ((fvt::CScrollSteps{0, F}), out);
    FilterScrollDirs(steps, out, {});
    EXPECT_EQ((fvt::CScrollSteps{0, 0}), out);
}

TEST(AutoScrollPlan, BuildAddsAReturnStep)
{
    // D then F needs U in front to get back for the next round, but D then U already undoes itself
    // and stays as it is. R|D followed by an empty step gets U alone, without L.
    const struct
    {
        fvt::CScrollSteps steps;
        fvt::CScrollSteps built;
    } cases[] = {
        {{D, F}, {U, D, F}},
        {{D, U}, {D, U}},
        {{R, R}, {ScrollDir::L, R, R}},
        {{R | D, 0}, {U, R | D, 0}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        fvt::CScrollSteps built{U};
        BuildScrollSteps(c.steps, built);
        EXPECT_EQ(c.built, built) << FormatScrollDirs(c.steps.empty() ? 0 : c.steps[0]);
    }
}

TEST(AutoScrollPlan, StartDirections)
{
    // The results are for the horizontal, then the vertical axis. F gives 1 or 0 depending on the
    // first flag, and the second flag swaps both ends, so {1, 0} becomes {0, 1}. An axis without
    // movement gives 2. In {0, L} the first step is empty, so the later L decides.
    EXPECT_EQ((CScrollStart{1, 0}), GetStartScrollDirs({F, D}, true, false));
    EXPECT_EQ((CScrollStart{0, 1}), GetStartScrollDirs({F, D}, true, true));
    EXPECT_EQ((CScrollStart{0, 0}), GetStartScrollDirs({F, D}, false, false));
    EXPECT_EQ((CScrollStart{1, 1}), GetStartScrollDirs({ScrollDir::B, U}, false, false));
    EXPECT_EQ((CScrollStart{1, 2}), GetStartScrollDirs({0, ScrollDir::L}, false, false));
    EXPECT_EQ((CScrollStart{2, 2}), GetStartScrollDirs({}, false, true));
}

TEST(AutoScrollPlan, TimeModeKeepsPausesWithinHalfTheRun)
{
    const fvt::CScrollSteps steps{D, F};
    // The pauses add up to 2000 ms, below half of 5000, so they are kept and 3000 ms remain for
    // scrolling.
    CAutoScrollStep step = CalcAutoScrollStep(TimeMode(5000, 1000, 0, 1000), 60, steps, kRoom);
    EXPECT_EQ(1000u, step.startPause);
    EXPECT_EQ(1000u, step.endPause);
    // 200 down and 100 across in the 3000 ms left, at 60 frames per second.
    EXPECT_DOUBLE_EQ(300.0 * 1000 / 3000 / 60, step.speed);
    // The speed is split in proportion to the room: with a diagonal of about 223.6, the speed of
    // 1.67 pixels per frame gives about 0.75 across and 1.49 down.
    const double diagonal = std::sqrt(100.0 * 100 + 200.0 * 200);
    EXPECT_DOUBLE_EQ(step.speed * 100 / diagonal, step.speedX);
    EXPECT_DOUBLE_EQ(step.speed * 200 / diagonal, step.speedY);

    // Pauses of 6000 ms exceed the half of 2500 ms, so each shrinks in proportion: 3000 * 2500 /
    // 6000 = 1250.
    step = CalcAutoScrollStep(TimeMode(5000, 3000, 0, 3000), 60, steps, kRoom);
    EXPECT_EQ(1250u, step.startPause);
    EXPECT_EQ(0u, step.turnPause);
    EXPECT_EQ(1250u, step.endPause);
}

TEST(AutoScrollPlan, SpeedModeTakesThePixelsPerSecond)
{
    CPlaySetting play;
    play.AutoScrollFlags = fvt::AutoScrollFlags::UseAutoScrollSpeed;
    const CAutoScrollStep step = CalcAutoScrollStep(play, 60, {D}, {});
    EXPECT_DOUBLE_EQ(5.0, step.speed);
    // EXPECT_DOUBLE_EQ tolerates only 4 units in the last place, so the divisor must be this
    // rounded constant; a full-precision square root of 2 would fail.
    EXPECT_DOUBLE_EQ(5.0 / 1.41421356, step.speedX);
    EXPECT_EQ(play.AutoScrollStartTime, step.startPause);
    EXPECT_EQ(play.AutoScrollEndTime, step.endPause);
}

// Values a dialog's setter may have stored: nothing divides by zero and the
// products of long times do not wrap.
TEST(AutoScrollPlan, OutOfRangeValuesGiveFiniteSteps)
{
    const fvt::CScrollSteps steps{D, F};
    CPlaySetting zeroTime = TimeMode(0, 0, 0, 0);
    // Both the time and the frame rate are zero here, and either could end up as a divisor.
    CAutoScrollStep step = CalcAutoScrollStep(zeroTime, 0, steps, kRoom);
    EXPECT_TRUE(std::isfinite(step.speed));
    EXPECT_GT(step.speed, 0);

    // A day with pauses of 60,000 s: time * half overflows 32 bits.
    step = CalcAutoScrollStep(TimeMode(86400000, 60000000, 0, 60000000), 60, steps, kRoom);
    // Half the run is 43,200,000 ms and the pauses sum to 120,000,000 ms, so each becomes
    // 60,000,000 * 43,200,000 / 120,000,000 = 21,600,000.
    EXPECT_EQ(21600000u, step.startPause);
    EXPECT_EQ(21600000u, step.endPause);
    EXPECT_TRUE(std::isfinite(step.speed));
    EXPECT_GT(step.speed, 0);
}
