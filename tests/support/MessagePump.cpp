#include "support/MessagePump.h"

#include <windows.h>

namespace fvt_test {

void PumpMessages()
{
    // A timer due again before its message is handled keeps the queue full
    // for ever (a slow machine): dispatch for a few seconds at most.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    MSG msg;
    while (std::chrono::steady_clock::now() < end && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        PumpMessages();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        // Wake for new messages at once, else look again shortly.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

}  // namespace fvt_test
