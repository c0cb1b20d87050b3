#pragma once

#include "support/RealInput.h"

namespace e2e {

// Real input through SendInput: it reaches the foreground window as a
// user's does, through its message filters and shortcut tables.
using fvt_test::Click;
using fvt_test::ClickHolding;
using fvt_test::MoveMouse;
using fvt_test::PressKey;
using fvt_test::TurnWheel;

}  // namespace e2e
