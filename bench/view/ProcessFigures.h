#pragma once

#include "support/ProcessClock.h"

#include <windows.h>

#include <cstdint>

// The process's committed memory by kind, from a walk of its address space
// and of its heaps.
struct CMemoryBreakdown
{
    uint64_t peakWorkingSet = 0;
    uint64_t workingSet = 0;
    uint64_t peakPrivate = 0;
    uint64_t privateBytes = 0;
    uint64_t image = 0;    // the exe and the libraries, as mapped
    uint64_t mapped = 0;   // file mappings and shared sections
    uint64_t stacks = 0;   // committed stack pages of every thread
    uint64_t heaps = 0;    // busy blocks of every heap
    uint64_t otherPrivate = 0;
    size_t threads = 0;
};

constexpr double kMiB = 1024.0 * 1024.0;

CMemoryBreakdown ReadMemoryBreakdown();
void PrintMemoryBreakdown(const char* when, const CMemoryBreakdown& memory);
