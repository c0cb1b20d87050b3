#pragma once

#include <gtest/gtest.h>

#include <windows.h>

namespace fvt_test {

// The processor time of this process's threads so far, in seconds.
inline double ProcessorSeconds()
{
    FILETIME creation{}, exit{}, kernel{}, user{};
    if (!::GetProcessTimes(::GetCurrentProcess(), &creation, &exit, &kernel, &user))
        return 0;
    const auto ticks = [](const FILETIME& time) { return (ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
}

// Runs body and fails the test when this process spent more than seconds of
// processor time on it: a guard against work that runs for minutes on
// hostile input, generous enough for a slow machine under Wine. Processor
// time, unlike the time on the clock, is not stretched by the programs
// running beside it. Not a measurement (those belong in bench/).
template <class TBody>
void ExpectWithinProcessorTime(double seconds, TBody&& body)
{
    const double start = ProcessorSeconds();
    body();
    EXPECT_LT(ProcessorSeconds() - start, seconds) << "took longer than its bound of processor time";
}

}  // namespace fvt_test
