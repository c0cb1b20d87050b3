#pragma once

#include <chrono>
#include <functional>

namespace fvt_test {

// Dispatches every message waiting for this thread, for 5 seconds at most.
void PumpMessages();

// Pumps messages until the condition holds; false when the deadline passed
// first. Tests wait for work this way, never by sleeping.
bool PollUntil(const std::function<bool()>& done,
               std::chrono::milliseconds deadline = std::chrono::seconds(20));

}  // namespace fvt_test
