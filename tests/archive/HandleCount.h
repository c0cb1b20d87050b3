#pragma once

#include <windows.h>

namespace archive_test {

// The open handles of this process, found by asking each small handle value:
// GetProcessHandleCount answers 0 under Wine.
inline DWORD CountOpenHandles()
{
    DWORD count = 0;
    for (ULONG_PTR value = 4; value < 0x4000; value += 4) {
        DWORD flags = 0;
        if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            ++count;
    }
    return count;
}

}  // namespace archive_test
