#pragma once

#include "foundation/TempFileWrite.h"

#include <windows.h>

#include <algorithm>

namespace fvt_test {

// Makes every save of the program meet a full disk, as Windows reports one:
// the disk takes the first room bytes of each file, then a write either fails
// with ERROR_DISK_FULL or reports success having written fewer bytes than it
// was given (which a platform writer then reports as a whole save). No disk
// of the test machine can be filled for a test, hence the stand-in.
class CFullDiskScope
{
public:
    enum class Answer
    {
        DiskFull,
        ShortWrite,
    };

    CFullDiskScope(Answer answer, DWORD room)
    {
        s_answer = answer;
        s_room = room;
        s_previous = SetFileWriteFunction(&Write);
    }
    ~CFullDiskScope() { SetFileWriteFunction(s_previous); }
    CFullDiskScope(const CFullDiskScope&) = delete;
    CFullDiskScope& operator=(const CFullDiskScope&) = delete;

private:
    static BOOL WINAPI Write(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped)
    {
        LARGE_INTEGER position{};
        ::SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT);
        const LONGLONG left = std::max<LONGLONG>(0, static_cast<LONGLONG>(s_room) - position.QuadPart);
        const DWORD fits = static_cast<DWORD>(std::min<LONGLONG>(left, size));
        DWORD done = 0;
        if (fits > 0 && !::WriteFile(file, data, fits, &done, overlapped))
            return FALSE;
        *written = done;
        if (done == size)
            return TRUE;
        if (s_answer == Answer::ShortWrite)
            return TRUE;
        ::SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }

    static inline Answer s_answer = Answer::DiskFull;
    static inline DWORD s_room = 0;
    static inline FileWriteFunction s_previous = nullptr;
};

}  // namespace fvt_test
