#pragma once

#include "atl/AtlMsgMap.h"
#include "foundation/MessagePurge.h"

#include <windows.h>
#include <mmsystem.h>

// timeSetEvent as the multimedia timers call it; tests put in one that
// fails. Null restores the system's.
using TimeSetEventFunction = MMRESULT (*)(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user,
                                          UINT flags);
void SetTimeSetEventFunction(TimeSetEventFunction function);
MMRESULT CallTimeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);

// Runs on the multimedia timer's thread: posts t_message with the timer id
// to the window given as user data, and nothing else.
void CALLBACK PostTimerMessageProc(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

// A periodic multimedia timer of the window class T that posts t_message
// (wParam the timer id) to the window; mixed into T.
template <class T, UINT t_message, UINT t_period>
class CMultimediaTimerImpl
{
public:
    // False when the window does not exist, a timer already runs (it is left
    // alone) or the system gives no timer.
    bool StartMultimediaTimer(UINT period = t_period)
    {
        const HWND window = static_cast<T*>(this)->m_hWnd;
        if (m_multimediaTimerId || !window)
            return false;
        m_multimediaPeriod = period;
        // A synchronous kill waits for a tick being posted, which the stop
        // could otherwise not drop.
        m_multimediaTimerId = CallTimeSetEvent(period, 0, MessageProc, reinterpret_cast<DWORD_PTR>(window),
                                               TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
        return m_multimediaTimerId != 0;
    }

    // Also drops the ticks already queued, so none arrives after the stop.
    void StopMultimediaTimer()
    {
        if (!m_multimediaTimerId || ::timeKillEvent(m_multimediaTimerId) != TIMERR_NOERROR)
            return;
        m_multimediaTimerId = 0;
        PurgeMessages(static_cast<T*>(this)->m_hWnd, t_message);
    }

    bool IsMultimediaTimerRunning() const { return m_multimediaTimerId != 0; }
    UINT GetMultimediaPeriod() const { return m_multimediaPeriod; }

private:
    static void CALLBACK MessageProc(UINT timerId, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
    {
        PostTimerMessageProc(timerId, t_message, user, 0, 0);
    }

    UINT m_multimediaPeriod = t_period;
    MMRESULT m_multimediaTimerId = 0;  // 0 while none runs
};
