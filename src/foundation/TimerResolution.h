#pragma once

#include <windows.h>
#include <mmsystem.h>

// The process-wide multimedia-timer period and the shared tick time that the
// view, the play panel and the document read. The first instance becomes the
// global one; later instances hold nothing.
class CTimerResolution
{
public:
    static constexpr UINT kNoPeriod = 0xFFFFFFFF;

    explicit CTimerResolution(UINT period);
    ~CTimerResolution();
    CTimerResolution(const CTimerResolution&) = delete;
    CTimerResolution& operator=(const CTimerResolution&) = delete;

    // Ends the held period, then asks for the new one.
    MMRESULT SetPeriod(UINT period);
    // Ends the held period; a second call does nothing.
    void End();
    DWORD UpdateTime();
    // The stamp of a clock read elsewhere (the view's replaceable clock).
    void SetTime(DWORD time) { m_time = time; }

    UINT GetPeriod() const { return m_period; }
    MMRESULT GetResult() const { return m_result; }
    DWORD GetTime() const { return m_time; }
    bool IsGlobal() const;

private:
    UINT m_period = kNoPeriod;
    MMRESULT m_result = TIMERR_NOERROR;
    DWORD m_time = 0;
};

// The global instance, null when none exists.
CTimerResolution* GetTimerResolution();
