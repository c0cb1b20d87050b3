#pragma once

#include <windows.h>

#include <deque>
#include <functional>

namespace fvt_test {

// Steps run one per timer tick inside a modal loop that dispatches the
// thread's timers, such as a menu's own loop.
inline std::deque<std::function<void()>>& TimerSteps()
{
    static std::deque<std::function<void()>> steps;
    return steps;
}

// The timer procedure that runs the next step, if there is one.
inline void CALLBACK RunTimerStep(HWND, UINT, UINT_PTR, DWORD)
{
    auto& steps = TimerSteps();
    if (steps.empty())
        return;
    auto step = std::move(steps.front());
    steps.pop_front();
    step();
}

}  // namespace fvt_test
