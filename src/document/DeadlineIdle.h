#pragma once

#include "foundation/Idle.h"

#include <windows.h>

// An idle gate that is also due a fixed time after the first request of a
// burst, so that work asked for again and again still runs now and then.
// Times are millisecond stamps; unsigned differences survive their wrap.
class CDeadlineIdle : public CIdle
{
public:
    CDeadlineIdle(DWORD interval, DWORD deadline) : CIdle(interval), m_deadline(deadline) {}

    bool IsDue(DWORD now) const override { return CIdle::IsDue(now) || now - m_first >= m_deadline; }

    DWORD GetDeadline() const { return m_deadline; }
    DWORD GetFirst() const { return m_first; }
    void SetFirst(DWORD tick) { m_first = tick; }

private:
    DWORD m_deadline;
    DWORD m_first = 0;
};

// A deadline gate over a dirty flag: Mark notes a change, TakeIfDue answers
// once per burst, when the burst has gone quiet or the deadline has passed.
class CDeadlineIdleAndDirty : public CDeadlineIdle
{
public:
    using CDeadlineIdle::CDeadlineIdle;

    void Mark(DWORD now)
    {
        SetLast(now);
        if (!m_dirty) {
            m_dirty = true;
            SetFirst(now);
        }
    }

    // True, and clean again, when dirty and due.
    bool TakeIfDue(DWORD now)
    {
        if (!m_dirty || !IsDue(now))
            return false;
        m_dirty = false;
        SetFirst(now);
        SetLast(now);
        return true;
    }

    bool IsDirty() const { return m_dirty; }

private:
    bool m_dirty = false;
};
