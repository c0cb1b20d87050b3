#pragma once

#include "settings/PlaySetting.h"

// The room of an image in the view: the most negative and the most
// positive amounts by which it can still move on each axis.
struct CScrollRoom
{
    double lowX = 0;
    double lowY = 0;
    double highX = 0;
    double highY = 0;
};

// Each step without the directions of an axis that has no room; every step
// keeps its place, even when it becomes 0.
void FilterScrollDirs(const fvt::CScrollSteps& steps, fvt::CScrollSteps& out, const CScrollRoom& room);

// The steps behind a return step, when the steps end away from where they
// started on an axis (the vertical return wins over the horizontal one).
void BuildScrollSteps(const fvt::CScrollSteps& steps, fvt::CScrollSteps& out);

// Where the first steps start on each axis: 0 at the left or top, 1 at the
// right or bottom, 2 when no step decides.
struct CScrollStart
{
    int horizontal = 2;
    int vertical = 2;

    bool operator==(const CScrollStart&) const = default;
};
CScrollStart GetStartScrollDirs(const fvt::CScrollSteps& steps, bool fromRight, bool reverse);

// How one auto-scroll run moves, per frame of the view.
struct CAutoScrollStep
{
    // The distance per frame, and its share on each axis.
    double speed = 0;
    double speedX = 0;
    double speedY = 0;
    DWORD startPause = 0;
    DWORD turnPause = 0;
    DWORD endPause = 0;
};

// At the play setting's speed, or spread over its run time with the pauses
// taking at most half of it. The refresh rate and the run time are clamped
// to their ranges, since the dialogs may have stored anything.
CAutoScrollStep CalcAutoScrollStep(const CPlaySetting& play, int refreshRate, const fvt::CScrollSteps& steps,
                                   const CScrollRoom& room);
