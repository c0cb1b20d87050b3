#pragma once

#include "support/ProcessClock.h"

#include <windows.h>
#include <psapi.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// The page faults the process has taken so far: the system's count
// (GetProcessMemoryInfo). Wine leaves that count at 0; there the kernel's
// count of the Linux process stands in (minor and major faults of its
// /proc/PID/stat, read through Wine's drive Z:). Wine's server opens files
// for the process, so /proc/self would be the server's: the process is found
// among those of its own name by its start time.
namespace page_faults {

struct CLinuxStat
{
    std::string name;
    double startTicks = 0;  // since boot, in clock ticks
    uint64_t faults = 0;
};

inline bool ReadLinuxStat(const std::string& path, CLinuxStat& stat)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    char line[1024] = {};
    const size_t read = std::fread(line, 1, sizeof(line) - 1, file);
    std::fclose(file);
    line[read] = 0;
    const char* open = std::strchr(line, '(');
    const char* close = std::strrchr(line, ')');
    if (!open || !close || close < open)
        return false;
    stat.name.assign(open + 1, close);
    // After the name: state ppid pgrp session tty tpgid flags minflt cminflt
    // majflt cmajflt utime stime cutime cstime priority nice threads
    // itrealvalue starttime.
    unsigned long long minor = 0, major = 0, start = 0;
    if (std::sscanf(close + 1, " %*c %*d %*d %*d %*d %*d %*u %llu %*u %llu %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &minor, &major, &start) != 3)
        return false;
    stat.faults = minor + major;
    stat.startTicks = static_cast<double>(start);
    return true;
}

// Seconds since 1970 at which the machine booted; 0 when unknown.
inline double LinuxBootTime()
{
    FILE* file = std::fopen("Z:\\proc\\stat", "r");
    if (!file)
        return 0;
    char line[256];
    double boot = 0;
    while (std::fgets(line, sizeof(line), file)) {
        if (std::sscanf(line, "btime %lf", &boot) == 1)
            break;
    }
    std::fclose(file);
    return boot;
}

// The /proc file of this process; empty when none is found.
inline std::string FindOwnLinuxStat()
{
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user))
        return {};
    constexpr double kUnixEpoch = 11644473600.0;  // 1601 to 1970, in seconds
    constexpr double kTicksPerSecond = 100.0;     // the kernel's USER_HZ
    const double startTicks = (FileTimeSeconds(created) - kUnixEpoch - LinuxBootTime()) * kTicksPerSecond;
    char module[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    const char* slash = std::strrchr(module, '\\');
    const std::string name = std::string(slash ? slash + 1 : module).substr(0, 15);
    std::string best;
    double bestDistance = 0;
    WIN32_FIND_DATAA found;
    const HANDLE find = ::FindFirstFileA("Z:\\proc\\*", &found);
    if (find == INVALID_HANDLE_VALUE)
        return {};
    do {
        if (found.cFileName[0] < '0' || found.cFileName[0] > '9')
            continue;
        const std::string path = std::string("Z:\\proc\\") + found.cFileName + "\\stat";
        CLinuxStat stat;
        if (!ReadLinuxStat(path, stat) || stat.name != name)
            continue;
        const double distance = std::fabs(stat.startTicks - startTicks);
        if (best.empty() || distance < bestDistance) {
            best = path;
            bestDistance = distance;
        }
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    return best;
}

}  // namespace page_faults

inline uint64_t ReadPageFaults()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters)) && counters.PageFaultCount > 0)
        return counters.PageFaultCount;
    static const std::string path = page_faults::FindOwnLinuxStat();
    page_faults::CLinuxStat stat;
    return !path.empty() && page_faults::ReadLinuxStat(path, stat) ? stat.faults : 0;
}
