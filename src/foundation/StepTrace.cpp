#include "foundation/StepTrace.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace {

// A trace left on by mistake stops growing here.
constexpr size_t kMostRecords = 100000;
constexpr size_t kNoSlot = ~size_t(0);

std::atomic<bool> g_on{false};
// Guards g_records, g_taken and g_origin.
std::mutex g_lock;
std::vector<CTracedStepRecord> g_records;
// How often the records were taken: a step that began before ends nowhere.
size_t g_taken = 0;
// The performance counter's seconds at the process's creation.
double g_origin = 0;
double g_tick = 0;

double CounterSeconds()
{
    LARGE_INTEGER now = {};
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * g_tick;
}

double FileTimeSeconds(const FILETIME& time)
{
    const ULARGE_INTEGER value{{time.dwLowDateTime, time.dwHighDateTime}};
    return static_cast<double>(value.QuadPart) / 1e7;
}

// The counter is read at every step; the process's creation time, a system
// call, once.
void SetOrigin()
{
    LARGE_INTEGER frequency = {};
    ::QueryPerformanceFrequency(&frequency);
    g_tick = frequency.QuadPart > 0 ? 1.0 / static_cast<double>(frequency.QuadPart) : 0;
    FILETIME created, exited, kernel, user, now;
    double since = 0;
    if (::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) {
        ::GetSystemTimePreciseAsFileTime(&now);
        since = FileTimeSeconds(now) - FileTimeSeconds(created);
    }
    g_origin = CounterSeconds() - since;
}

size_t Record(const char* step, INT64 detail, bool moment, size_t* taken = nullptr)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    if (g_records.size() >= kMostRecords)
        return kNoSlot;
    if (taken)
        *taken = g_taken;
    const double now = CounterSeconds() - g_origin;
    g_records.push_back({now, moment ? now : -1, step, detail, ::GetCurrentThreadId()});
    return g_records.size() - 1;
}

}  // namespace

void SwitchStepTrace(bool on)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    if (on && !g_on)
        SetOrigin();
    g_on = on;
}

bool IsStepTraceOn()
{
    return g_on.load(std::memory_order_relaxed);
}

std::vector<CTracedStepRecord> TakeStepTrace()
{
    const std::lock_guard<std::mutex> hold(g_lock);
    ++g_taken;
    return std::exchange(g_records, {});
}

void TraceMoment(const char* step, INT64 detail)
{
    if (IsStepTraceOn())
        Record(step, detail, true);
}

CTracedStep::CTracedStep(const char* step, INT64 detail)
    : m_slot(IsStepTraceOn() ? Record(step, detail, false, &m_taken) : kNoSlot)
{
}

CTracedStep::~CTracedStep()
{
    if (m_slot == kNoSlot)
        return;
    const std::lock_guard<std::mutex> hold(g_lock);
    if (m_taken == g_taken)
        g_records[m_slot].m_end = CounterSeconds() - g_origin;
}
