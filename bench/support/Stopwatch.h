#pragma once

#include <windows.h>

#include <functional>

// Seconds since it was made, from the performance counter.
class CStopwatch
{
public:
    CStopwatch() { ::QueryPerformanceCounter(&m_start); }
    double Seconds() const
    {
        LARGE_INTEGER now, frequency;
        ::QueryPerformanceCounter(&now);
        ::QueryPerformanceFrequency(&frequency);
        return static_cast<double>(now.QuadPart - m_start.QuadPart) / static_cast<double>(frequency.QuadPart);
    }

private:
    LARGE_INTEGER m_start;
};

// Calls step until the seconds have passed, then flush; the steps per second.
inline double StepsPerSecond(double seconds, const std::function<void()>& step,
                             const std::function<void()>& flush = [] {})
{
    int count = 0;
    CStopwatch watch;
    while (watch.Seconds() < seconds) {
        step();
        ++count;
    }
    flush();
    return count / watch.Seconds();
}
