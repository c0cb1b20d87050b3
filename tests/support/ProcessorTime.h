#pragma once

#include <gtest/gtest.h>

#include <windows.h>

namespace fvt_test {

// Runs body and fails the test when it took longer than seconds: a guard
// against work that runs for minutes on hostile input, generous enough for
// a slow machine under Wine. Not a measurement (those belong in bench/).
template <class TBody>
void ExpectWithinDeadline(double seconds, TBody&& body)
{
    const ULONGLONG start = ::GetTickCount64();
    body();
    const double elapsed = static_cast<double>(::GetTickCount64() - start) / 1000.0;
    EXPECT_LT(elapsed, seconds) << "ran past its deadline";
}

}  // namespace fvt_test
