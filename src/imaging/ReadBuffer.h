#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>

// The bytes of a file read whole. Its pages are not cleared when it is made:
// the read fills them.
struct CReadBuffer
{
    std::unique_ptr<BYTE[]> bytes;
    size_t capacity = 0;
    size_t size = 0;
};
