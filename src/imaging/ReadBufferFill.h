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
// percent of its file. A read far past what is there (a decoder skipping
// megabytes of metadata) starts an island of its own, which grows the same
// way and joins the start once that reaches it; the bytes skipped are never
// read. The file is closed once the buffer is full, else with the last stream
// over it.
class CReadBufferFill
{
public:
    CReadBufferFill(std::shared_ptr<CReadBuffer> buffer, std::shared_ptr<CHandleOwner> file);
    CReadBufferFill(const CReadBufferFill&) = delete;
    CReadBufferFill& operator=(const CReadBufferFill&) = delete;

    // Makes the buffer's bytes from begin to end (at most its size) hold the
    // file's. A failed read stays failed; a file that has shrunk since it was
    // opened fails with ERROR_HANDLE_EOF, rather than reading as zero bytes.
    HRESULT Reach(ULONGLONG begin, ULONGLONG end);

private:
    bool IsThere(size_t begin, size_t end) const;
    void FillStart(size_t wanted);
    void FillIsland(size_t begin, size_t wanted);
    // One read on from end (the start's or the island's, which began at
    // from) that at least doubles what is there, up to stop at most; false
    // once a read has failed.
    bool ReadOn(std::atomic<size_t>& end, size_t from, size_t wanted, size_t stop);

    std::mutex m_lock;
    std::shared_ptr<CReadBuffer> m_buffer;
    std::shared_ptr<CHandleOwner> m_file;  // guarded by m_lock
    // Written under m_lock; read without it by reads within what is there.
    // The island's start is set once, before its end first moves.
    std::atomic<size_t> m_filled = 0;
    std::atomic<size_t> m_islandBegin = SIZE_MAX;
    std::atomic<size_t> m_islandEnd = 0;
    HRESULT m_failure = S_OK;              // guarded by m_lock
};
