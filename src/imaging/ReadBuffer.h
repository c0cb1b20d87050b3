#pragma once

#include "imaging/PrefaultPages.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <memory>

// The bytes of a file read whole. Its pages are not cleared when it is made:
// the read fills them.
struct CReadBuffer
{
    std::unique_ptr<BYTE[]> bytes;
    size_t capacity = 0;
    size_t size = 0;
    // The bytes from the start whose pages have their memory.
    size_t touched = 0;

    // Gives the pages from begin to end their memory, before something is
    // written there (see PrefaultPages): as far as a file is read, so that a
    // decode that reads part of a large file takes no memory for the rest.
    // Those of the start are given once.
    void Prefault(size_t begin, size_t end)
    {
        end = std::min(end, capacity);
        const bool start = begin <= touched;
        if (start)
            begin = touched;
        if (end <= begin)
            return;
        PrefaultPages(bytes.get() + begin, end - begin);
        if (start)
            touched = end;
    }
};
