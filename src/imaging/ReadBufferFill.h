#pragma once

#include "foundation/HandleOwner.h"
#include "imaging/ReadBuffer.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>

// Fills a read buffer from its file only as far as its readers reach, in
// reads that at least double what is there: a progressive photograph shown at
// an eighth, or one whose Exif thumbnail is all a task wants, needs a few
// percent of its file. The file is closed once the buffer is full, else with
// the last stream over it.
class CReadBufferFill
{
public:
    CReadBufferFill(std::shared_ptr<CReadBuffer> buffer, std::shared_ptr<CHandleOwner> file);
    CReadBufferFill(const CReadBufferFill&) = delete;
    CReadBufferFill& operator=(const CReadBufferFill&) = delete;

    // Makes the buffer's first end bytes (at most its size) hold the file's.
    // A failed read stays failed; a file that has shrunk since it was opened
    // fails with ERROR_HANDLE_EOF, rather than reading as zero bytes.
    HRESULT Reach(ULONGLONG end);

private:
    std::mutex m_lock;
    std::shared_ptr<CReadBuffer> m_buffer;
    std::shared_ptr<CHandleOwner> m_file;  // guarded by m_lock
    // Written under m_lock; read without it by reads within what is there.
    std::atomic<size_t> m_filled = 0;
    HRESULT m_failure = S_OK;              // guarded by m_lock
};
