#pragma once

#include <windows.h>

#include <functional>

namespace fvt {

// The millisecond clocks of the main view's tick, its cursor auto-hide and
// its actions, one seam for all of them so that tests and the benchmark
// drive time. By default the tick reads the multimedia clock and the actions
// the tick count; a clock set here answers both.
using ViewClock = std::function<DWORD()>;

DWORD GetViewTime();       // timeGetTime by default
DWORD GetViewTickCount();  // GetTickCount by default
// Empty restores the system clocks.
void SetViewClock(ViewClock clock);

}  // namespace fvt
