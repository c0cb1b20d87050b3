/*
 * Answers both time queries from one replaceable clock and falls back to each query's own system
 * call while the stored function is empty.
 */
#include "view/ViewClock.h"

#include <mmsystem.h>

#include <utility>

namespace fvt {

namespace {

ViewClock& Replacement()
{
    static ViewClock clock;
    return clock;
}

}  // namespace

DWORD GetViewTime()
{
    return Replacement() ? Replacement()() : ::timeGetTime();
}

DWORD GetViewTickCount()
{
    return Replacement() ? Replacement()() : ::GetTickCount();
}

void SetViewClock(ViewClock clock)
{
    Replacement() = std::move(clock);
}

}  // namespace fvt
