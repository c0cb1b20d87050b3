#pragma once

#include "uikit/timers/MultimediaTimer.h"
#include "uikit/timers/SingleTimer.h"

// The periodic tick of the window class T, t_message delivered either by a
// multimedia timer through the queue or, synchronously, by window timer
// t_timerId. A multimedia timer the system refuses falls back to the window
// timer, so the tick never stops for good. T chains this map after its own.
template <class T, UINT t_message, UINT_PTR t_timerId, UINT t_period>
class CHybridTimerImpl : public CMultimediaTimerImpl<T, t_message, t_period>,
                         public CSingleTimerImpl<T, t_period, t_timerId>
{
public:
    using CMultimediaTimer = CMultimediaTimerImpl<T, t_message, t_period>;
    using CWindowTimer = CSingleTimerImpl<T, t_period, t_timerId>;

    BEGIN_MSG_MAP(CHybridTimerImpl)
        MESSAGE_HANDLER(WM_TIMER, OnHybridTimer)
        MESSAGE_HANDLER(WM_DESTROY, OnHybridDestroy)
    END_MSG_MAP()

    // True when a timer was started; false also when a multimedia timer
    // already runs (left alone).
    bool StartHybridTimer(UINT period = t_period)
    {
        if (m_useMultimediaTimer) {
            if (this->IsMultimediaTimerRunning())
                return false;
            if (this->StartMultimediaTimer(period))
                return true;
        }
        return this->StartTimer(period);
    }

    // Stops whichever kind runs.
    void StopHybridTimer()
    {
        this->StopMultimediaTimer();
        this->StopTimer();
    }

    bool IsHybridTimerRunning() const { return this->IsMultimediaTimerRunning() || this->IsTimerRunning(); }
    bool IsUseMultimediaTimer() const { return m_useMultimediaTimer; }

    // A running timer is restarted with its period under the new kind.
    void SetUseMultimediaTimer(bool use)
    {
        if (use == m_useMultimediaTimer)
            return;
        const bool running = IsHybridTimerRunning();
        const UINT period = this->IsMultimediaTimerRunning() ? this->GetMultimediaPeriod() : this->GetTimerElapse();
        StopHybridTimer();
        m_useMultimediaTimer = use;
        if (running)
            StartHybridTimer(period);
    }

private:
    LRESULT OnHybridTimer(UINT, WPARAM id, LPARAM, BOOL& handled)
    {
        if (id != this->GetTimerId() || !this->IsTimerRunning()) {
            handled = FALSE;
            return 0;
        }
        ::SendMessageW(static_cast<T*>(this)->m_hWnd, t_message, 1, 0);
        return 0;
    }

    LRESULT OnHybridDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        StopHybridTimer();
        handled = FALSE;
        return 0;
    }

    bool m_useMultimediaTimer = true;
};
