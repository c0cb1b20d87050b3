#pragma once

#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>

// The page faults the process has taken so far: the system's count
// (GetProcessMemoryInfo). Wine leaves that count at 0; there the kernel's
// count of the process (minor and major faults of /proc/self/stat, read
// through Wine's drive Z:) stands in.
inline uint64_t ReadLinuxPageFaults()
{
    FILE* file = std::fopen("Z:\\proc\\self\\stat", "r");
    if (!file)
        return 0;
    // After "pid (name) state": ppid pgrp session tty tpgid flags minflt
    // cminflt majflt.
    unsigned long long minor = 0;
    unsigned long long major = 0;
    int c = 0;
    while ((c = std::fgetc(file)) != EOF && c != ')') {
    }
    const int read = std::fscanf(file, " %*c %*d %*d %*d %*d %*d %*u %llu %*u %llu", &minor, &major);
    std::fclose(file);
    return read == 2 ? minor + major : 0;
}

inline uint64_t ReadPageFaults()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters)) && counters.PageFaultCount > 0)
        return counters.PageFaultCount;
    return ReadLinuxPageFaults();
}
