/*
 * Plans an auto-scroll run from a list of steps, each a set of direction bits. The helpers split a
 * step into its horizontal and vertical part by masking, which lets one routine serve both axes.
 * Separate functions drop directions without room, put a return step in front, find the starting
 * edges and work out speed and pauses per run. They keep no state, and each result depends on the
 * arguments alone.
 */
#include "settings/AutoScrollPlan.h"

#include "settings/MotionSetting.h"

#include <cmath>

using fvt::ScrollDir;

namespace {

struct CAxisEnds
{
    DWORD first = 0;
    DWORD last = 0;
};

CAxisEnds FindAxisEnds(const fvt::CScrollSteps& steps, DWORD axis)
{
    CAxisEnds ends;
    for (DWORD step : steps) {
        // A diagonal step has a part on both axes and so counts for each of them; a step without a
        // part on this axis is ignored.
        const DWORD part = step & axis;
        if (part == 0)
            continue;
        if (ends.first == 0)
            ends.first = part;
        ends.last = part;
    }
    return ends;
}

// From the first step with a direction on the axis: 0 when it is one of
// startsAtZero alone, 1 for one of startsAtOne alone, else 2.
int StartOf(const fvt::CScrollSteps& steps, DWORD axis, DWORD startsAtZero, DWORD startsAtOne)
{
    for (DWORD step : steps) {
        const DWORD part = step & axis;
        if (part == 0)
            continue;
        // Clearing the lowest set bit leaves 0 only when one direction is set. Two opposite
        // directions in one step decide nothing and give 2.
        const bool single = (part & (part - 1)) == 0;
        return !single ? 2 : (part & startsAtZero) ? 0 : (part & startsAtOne) ? 1 : 2;
    }
    return 2;
}

int Reverse(int start)
{
    // Swaps the edges 0 and 1; the undecided 2 has no opposite and stays.
    return start == 2 ? 2 : 1 - start;
}

struct CPauses
{
    UINT64 start;
    UINT64 turn;
    UINT64 end;

    // There is one turn between two neighbouring steps, so 3 steps with pauses 1000, 500 and 1000
    // take 1000 + 2 * 500 + 1000 = 3000. The count must be at least 1, since 0 - 1 would wrap
    // around.
    UINT64 Sum(size_t steps) const { return start + (steps - 1) * turn + end; }
};

// Scales the pauses down so that they take at most half of the run time.
// 64 bits: the products of two times overflow 32.
CPauses FitPauses(const CPlaySetting& play, UINT64 runTime, size_t steps)
{
    CPauses pauses{play.AutoScrollStartTime, play.AutoScrollTurnTime, play.AutoScrollEndTime};
    const UINT64 half = runTime >> 1;
    const UINT64 total = pauses.Sum(steps);
    // With a run time of 4000 and a total of 3000, half is 2000 and the pauses 1000, 500, 1000
    // become 666, 333, 666. The division rounds down, so their sum of 1998 cannot exceed half. A
    // total of 0 never gets here, so it is never a divisor.
    if (half < total) {
        for (UINT64* time : {&pauses.start, &pauses.turn, &pauses.end})
            *time = *time * half / total;
    }
    return pauses;
}

double StepDistance(DWORD step, double width, double height, double diagonal)
{
    const bool horizontal = (step & ScrollDir::Horizontal) != 0;
    const bool vertical = (step & ScrollDir::Vertical) != 0;
    // A diagonal step covers both axes at once and counts the diagonal, not width plus height. A
    // step left with no direction adds no distance.
    return horizontal && vertical ? diagonal : horizontal ? width : vertical ? height : 0;
}

}  // namespace

void FilterScrollDirs(const fvt::CScrollSteps& steps, fvt::CScrollSteps& out, const CScrollRoom& room)
{
    const bool horizontalRoom = room.lowX < 0 || room.highX > 0;
    const bool verticalRoom = room.lowY < 0 || room.highY > 0;
    const DWORD keep = (horizontalRoom ? ScrollDir::Horizontal : 0) | (verticalRoom ? ScrollDir::Vertical : 0);
    // The output is cleared before the input is read, so steps and out must be different lists.
    // With vertical room only, right plus down becomes down, and right alone becomes 0.
    out.clear();
    for (DWORD step : steps)
        out.push_back(step & keep);
}

void BuildScrollSteps(const fvt::CScrollSteps& steps, fvt::CScrollSteps& out)
{
    out.clear();
    const CAxisEnds horizontal = FindAxisEnds(steps, ScrollDir::Horizontal);
    const CAxisEnds vertical = FindAxisEnds(steps, ScrollDir::Vertical);
    DWORD back = 0;
    // Equal first and last directions mean the axis does not finish on a move back. For D, R, U, R
    // only the horizontal axis qualifies, so the opposite of R goes in front.
    if (horizontal.first != 0 && horizontal.first == horizontal.last)
        back = OppositeScrollDir(horizontal.first);
    if (vertical.first != 0 && vertical.first == vertical.last)
        back = OppositeScrollDir(vertical.first);
    if (back != 0)
        out.push_back(back);
    out.insert(out.end(), steps.begin(), steps.end());
}

CScrollStart GetStartScrollDirs(const fvt::CScrollSteps& steps, bool fromRight, bool reverse)
{
    // Moving right starts at the left; forward is right in from-left mode.
    const DWORD forward = ScrollDir::F;
    const DWORD back = ScrollDir::B;
    const DWORD startsLeft = ScrollDir::R | (fromRight ? back : forward);
    const DWORD startsRight = ScrollDir::L | (fromRight ? forward : back);
    CScrollStart start;
    // With fromRight false a first step of R or F gives 0; with fromRight true F gives 1 and R
    // still gives 0. The reverse flag then swaps these.
    start.horizontal = StartOf(steps, ScrollDir::Horizontal, startsLeft, startsRight);
    start.vertical = StartOf(steps, ScrollDir::Vertical, ScrollDir::D, ScrollDir::U);
    if (reverse) {
        start.horizontal = Reverse(start.horizontal);
        start.vertical = Reverse(start.vertical);
    }
    return start;
}

CAutoScrollStep CalcAutoScrollStep(const CPlaySetting& play, int refreshRate, const fvt::CScrollSteps& steps,
                                   const CScrollRoom& room)
{
    const double rate = fvt::CMotionSetting::kRefreshRate.Clamp(refreshRate);
    const double width = std::fabs(room.highX - room.lowX);
    const double height = std::fabs(room.highY - room.lowY);
    const double diagonal = std::sqrt(width * width + height * height);
    CAutoScrollStep result;
    // Taking this branch for no room or no steps also protects the code below, which divides by
    // the diagonal and needs at least one step for the pauses.
    if ((play.AutoScrollFlags & fvt::AutoScrollFlags::UseAutoScrollSpeed) || (width <= 0 && height <= 0) ||
        steps.empty()) {
        result.startPause = play.AutoScrollStartTime;
        result.turnPause = play.AutoScrollTurnTime;
        result.endPause = play.AutoScrollEndTime;
        result.speed = play.AutoScrollSpeed / rate;
        const bool moves = width != 0 || height != 0;
        // Without room the diagonal is 0 and cannot be a divisor, so the speed is split evenly by
        // the square root of 2. With room 300 by 400 the diagonal is 500, and a speed of 5 gives 3
        // and 4.
        result.speedX = moves ? result.speed * width / diagonal : result.speed / 1.41421356;
        result.speedY = moves ? result.speed * height / diagonal : result.speed / 1.41421356;
        return result;
    }
    const bool useRunTime = (play.AutoScrollFlags & fvt::AutoScrollFlags::UseAutoScrollTime) != 0;
    // Without the UseAutoScrollTime flag the run lasts as long as a slide of the slideshow.
    const UINT64 runTime = CPlaySetting::kRunTime.Clamp(useRunTime ? play.AutoScrollTime : play.SlideshowTime);
    const CPauses pauses = FitPauses(play, runTime, steps.size());
    result.startPause = static_cast<DWORD>(pauses.start);
    result.turnPause = static_cast<DWORD>(pauses.turn);
    result.endPause = static_cast<DWORD>(pauses.end);
    double distance = 0;
    for (DWORD step : steps)
        distance += StepDistance(step, width, height, diagonal);
    // The pauses take at most half of the run time, so time for moving remains. A distance of 1000
    // in 10000 ms with 2000 ms of pauses gives 125 per second, or 2.5 per frame at a rate of 50.
    result.speed = distance * 1000 / static_cast<double>(runTime - pauses.Sum(steps.size())) / rate;
    result.speedX = result.speed * width / diagonal;
    result.speedY = result.speed * height / diagonal;
    return result;
}
