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

    // Gives the pages up to end their memory, before something is written
    // there (see PrefaultPages): as far as a file is read, so that a decode
    // that reads part of a large file takes no memory for the rest.
    void Prefault(size_t end)
    {
        end = std::min(end, capacity);
        if (end <= touched)
            return;
        PrefaultPages(bytes.get() + touched, end - touched);
        touched = end;
    }
};
