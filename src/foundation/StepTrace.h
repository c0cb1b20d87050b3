#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// When the program's steps begin and end, in seconds since the process was
// created, on every thread: kept only while a benchmark has switched the
// trace on, to show where a start-up's time goes. Switched off, as it
// always is in the program, a step costs the read of one flag.
struct CTracedStepRecord
{
    double m_begin = 0;
    // Negative while the step runs; equal to the begin for a moment.
    double m_end = -1;
    // A literal, which outlives the record.
    const char* m_step = nullptr;
    // What the step worked on (a target's index), or -1.
    INT64 m_detail = -1;
    DWORD m_thread = 0;
};

void SwitchStepTrace(bool on);
bool IsStepTraceOn();
// The steps recorded so far, in the order they began; the record is emptied.
std::vector<CTracedStepRecord> TakeStepTrace();
// A moment without length.
void TraceMoment(const char* step, INT64 detail = -1);

// A step from the object's making to its end.
class CTracedStep
{
public:
    explicit CTracedStep(const char* step, INT64 detail = -1);
    ~CTracedStep();
    CTracedStep(const CTracedStep&) = delete;
    CTracedStep& operator=(const CTracedStep&) = delete;

private:
    // The records' taking it was made in; before the slot, which sets it.
    size_t m_taken = 0;
    // Where the record lies, or none when the trace was off.
    size_t m_slot;
};
