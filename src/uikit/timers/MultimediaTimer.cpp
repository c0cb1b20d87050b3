/*
 * Starts multimedia timers through a replaceable function and turns their ticks into window
 * messages.
 */
#include "uikit/timers/MultimediaTimer.h"

namespace {

TimeSetEventFunction g_timeSetEvent = nullptr;

}  // namespace

void SetTimeSetEventFunction(TimeSetEventFunction function)
{
    g_timeSetEvent = function;
}

MMRESULT CallTimeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags)
{
    if (g_timeSetEvent)
        return g_timeSetEvent(delay, resolution, callback, user, flags);
    return ::timeSetEvent(delay, resolution, callback, user, flags);
}

// Posting does not wait for the window's thread, so a slow handler does not hold up the timer
// thread.
void CALLBACK PostTimerMessageProc(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    ::PostMessageW(reinterpret_cast<HWND>(user), message, timerId, 0);
}
