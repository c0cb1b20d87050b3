#pragma once

#include <windows.h>

// The process's own times, from the system: seconds since it was created and
// processor seconds of all its threads.
inline double FileTimeSeconds(const FILETIME& time)
{
    const ULARGE_INTEGER value{{time.dwLowDateTime, time.dwHighDateTime}};
    return static_cast<double>(value.QuadPart) / 1e7;
}

inline double SecondsSinceProcessStart()
{
    FILETIME created, exited, kernel, user, now;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    ::GetSystemTimePreciseAsFileTime(&now);
    return FileTimeSeconds(now) - FileTimeSeconds(created);
}

inline double ProcessCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    return FileTimeSeconds(kernel) + FileTimeSeconds(user);
}
