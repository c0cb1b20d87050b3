/*
 * Keeps one timer period requested for the process and a cached tick time, with the first instance
 * registered in an unlocked global pointer.
 */
#include "foundation/TimerResolution.h"

namespace {

CTimerResolution* g_global = nullptr;

}  // namespace

CTimerResolution* GetTimerResolution()
{
    return g_global;
}

CTimerResolution::CTimerResolution(UINT period)
{
    if (g_global)
        return;
    g_global = this;
    SetPeriod(period);
    m_time = ::timeGetTime();
}

CTimerResolution::~CTimerResolution()
{
    if (!IsGlobal())
        return;
    End();
    g_global = nullptr;
}

bool CTimerResolution::IsGlobal() const
{
    return g_global == this;
}

MMRESULT CTimerResolution::SetPeriod(UINT period)
{
    // Windows wants each timeBeginPeriod matched by a timeEndPeriod with the same value. If the
    // new request fails, m_period stays kNoPeriod and End has nothing to undo.
    End();
    m_result = ::timeBeginPeriod(period);
    if (m_result == TIMERR_NOERROR)
        m_period = period;
    return m_result;
}

void CTimerResolution::End()
{
    if (m_period == kNoPeriod)
        return;
    ::timeEndPeriod(m_period);
    m_period = kNoPeriod;
}

DWORD CTimerResolution::UpdateTime()
{
    return m_time = ::timeGetTime();
}
