/*
 * Gathers the calling process's memory figures and prints them in MiB. One pass over the address
 * space sorts committed pages into image, mapped and private allocations, a second over the heaps
 * adds up busy blocks, and system calls supply the working set, commit and thread count. The
 * heaps' pages are private memory themselves, so the heap figure overlaps other private and the
 * parts must not be added up. Process counters or a thread snapshot that cannot be read leave
 * zeros.
 */
#include "ProcessFigures.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <vector>

namespace {

// A stack is a private allocation with a guard page below its committed top.
struct CAllocation
{
    bool isPrivate = false;
    bool guarded = false;
    uint64_t committed = 0;
};

// Called once all regions of an allocation have been seen, since a guard page in one of them
// decides where the whole sum goes. An allocation that is not private adds nothing here.
void AddAllocation(CMemoryBreakdown& memory, const CAllocation& allocation)
{
    if (!allocation.isPrivate)
        return;
    if (allocation.guarded)
        memory.stacks += allocation.committed;
    else
        memory.otherPrivate += allocation.committed;
}

void WalkAddressSpace(CMemoryBreakdown& memory)
{
    MEMORY_BASIC_INFORMATION region{};
    const BYTE* address = nullptr;
    const void* base = nullptr;
    CAllocation allocation;
    while (::VirtualQuery(address, &region, sizeof(region)) == sizeof(region)) {
        // Regions split where state or protection changes, so one stack comes as several with the
        // same AllocationBase. With 12 KiB in use and a 4 KiB guard page, stacks gains 16 KiB; the
        // reserved rest adds nothing.
        if (region.AllocationBase != base) {
            AddAllocation(memory, allocation);
            allocation = {};
            base = region.AllocationBase;
        }
        if (region.State == MEM_COMMIT) {
            if (region.Type == MEM_IMAGE)
                memory.image += region.RegionSize;
            else if (region.Type == MEM_MAPPED)
                memory.mapped += region.RegionSize;
            else {
                allocation.isPrivate = true;
                allocation.committed += region.RegionSize;
                allocation.guarded = allocation.guarded || (region.Protect & PAGE_GUARD) != 0;
            }
        }
        const BYTE* next = static_cast<const BYTE*>(region.BaseAddress) + region.RegionSize;
        if (next <= address)
            break;
        address = next;
    }
    // No change of base follows the last allocation, so it is added here.
    AddAllocation(memory, allocation);
}

// The heap walk counts busy blocks only: what the program holds, not what
// the heap keeps free for later.
uint64_t HeapBusyBytes()
{
    std::vector<HANDLE> heaps(64);
    DWORD count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    // A count above the array's size means the array was too small, so it is enlarged and filled
    // again.
    if (count > heaps.size()) {
        heaps.resize(count);
        count = ::GetProcessHeaps(count, heaps.data());
    }
    uint64_t busy = 0;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
        if (!::HeapLock(heaps[i]))
            continue;
        // A zeroed entry makes HeapWalk start at the heap's first block; the lock keeps other
        // threads from changing the heap meanwhile.
        PROCESS_HEAP_ENTRY entry{};
        while (::HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                busy += entry.cbData;
        }
        ::HeapUnlock(heaps[i]);
    }
    return busy;
}

size_t CountThreads()
{
    // The snapshot holds the threads of the whole system whatever process id is passed, hence the
    // owner check below.
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    size_t threads = 0;
    THREADENTRY32 entry{};
    // Thread32First fails unless dwSize is set.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == ::GetCurrentProcessId())
            ++threads;
    }
    ::CloseHandle(snapshot);
    return threads;
}

double MiB(uint64_t bytes)
{
    return static_cast<double>(bytes) / kMiB;
}

}  // namespace

CMemoryBreakdown ReadMemoryBreakdown()
{
    CMemoryBreakdown memory;
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    if (::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                               sizeof(counters))) {
        memory.peakWorkingSet = counters.PeakWorkingSetSize;
        memory.workingSet = counters.WorkingSetSize;
        memory.peakPrivate = counters.PeakPagefileUsage;
        memory.privateBytes = counters.PagefileUsage;
    }
    WalkAddressSpace(memory);
    memory.heaps = HeapBusyBytes();
    memory.threads = CountThreads();
    return memory;
}

void PrintMemoryBreakdown(const char* when, const CMemoryBreakdown& memory)
{
    std::printf("memory %s: working set %.1f MiB (peak %.1f), private %.1f MiB (peak %.1f)\n", when,
                MiB(memory.workingSet), MiB(memory.peakWorkingSet), MiB(memory.privateBytes), MiB(memory.peakPrivate));
    std::printf("memory %s: committed image %.1f MiB, mapped %.1f MiB, heaps in use %.1f MiB, "
                "stacks %.1f MiB of %zu threads, other private %.1f MiB\n",
                when, MiB(memory.image), MiB(memory.mapped), MiB(memory.heaps), MiB(memory.stacks), memory.threads,
                MiB(memory.otherPrivate));
}
