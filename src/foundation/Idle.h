#pragma once

#include <windows.h>

// A minimum-interval gate over GetTickCount values; unsigned arithmetic keeps
// it right across the wrap of the tick count.
class CIdle
{
public:
    explicit CIdle(DWORD period = 0) : m_period(period) {}
    virtual ~CIdle() = default;

    virtual bool IsDue(DWORD now) const { return now - m_last >= m_period; }

    DWORD Touch() { return m_last = ::GetTickCount(); }
    void SetLast(DWORD tick) { m_last = tick; }
    DWORD GetLast() const { return m_last; }
    DWORD GetPeriod() const { return m_period; }
    void SetPeriod(DWORD period) { m_period = period; }

private:
    DWORD m_period;
    DWORD m_last = 0;
};
