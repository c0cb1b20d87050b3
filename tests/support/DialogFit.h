#pragma once

#include <gtest/gtest.h>

#include <windows.h>

namespace fvt_test {

// The dialog lies inside its monitor's work area and every shown child inside the
// dialog's client area; the failure names what sticks out.
testing::AssertionResult FitsWorkArea(HWND dialog);

}  // namespace fvt_test
