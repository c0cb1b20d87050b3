#pragma once

#include "atl/AtlMsgMap.h"
#include "foundation/MessagePurge.h"

#include <windows.h>

// One window timer of the window class T, mixed into T: T starts it (usually
// at WM_CREATE) and handles WM_TIMER itself; the timer stops with the window.
// T chains this map after its own, since WM_DESTROY goes on unhandled.
template <class T, UINT t_elapse, UINT_PTR t_timerId>
class CSingleTimerImpl
{
public:
    BEGIN_MSG_MAP(CSingleTimerImpl)
        MESSAGE_HANDLER(WM_DESTROY, OnTimerWindowDestroy)
    END_MSG_MAP()

    // True when the timer runs. A running timer is restarted with its id.
    bool StartTimer(UINT elapse = t_elapse)
    {
        m_elapse = elapse;
        const HWND window = static_cast<T*>(this)->m_hWnd;
        m_timerId = ::SetTimer(window, m_timerId ? m_timerId : t_timerId, m_elapse, nullptr);
        return m_timerId != 0;
    }

    // Kills the timer and drops the window's WM_TIMER messages still queued,
    // so no tick of it arrives after it stopped.
    void StopTimer()
    {
        if (!m_timerId)
            return;
        const HWND window = static_cast<T*>(this)->m_hWnd;
        ::KillTimer(window, m_timerId);
        m_timerId = 0;
        PurgeMessages(window, WM_TIMER);
    }

    bool IsTimerRunning() const { return m_timerId != 0; }
    UINT_PTR GetTimerId() const { return m_timerId; }
    UINT GetTimerElapse() const { return m_elapse; }

protected:
    LRESULT OnTimerWindowDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        StopTimer();
        handled = FALSE;
        return 0;
    }

private:
    UINT m_elapse = t_elapse;
    UINT_PTR m_timerId = 0;  // 0 while no timer runs
};
