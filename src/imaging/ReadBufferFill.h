#pragma once

#include "foundation/HandleOwner.h"
#include "imaging/ReadBuffer.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>

// Fills a read buffer from its file only as far as its readers reach: a
// progressive photograph shown at an eighth, or one whose Exif thumbnail is
// all a task wants, needs a few percent of its file. A read that goes on from
// what is there reads at least as much again; a read past it skips the bytes
// between: a short gap is read with a little past the read, a longer one is
// left unread and the read starts an island of its own, which grows the same
// way and joins the start once that reaches it. A decoder stepping over
// metadata segments (extended XMP comes in megabytes of 64 KB segments)
// reads their headers, not them; a later skip past the island moves it. The
// file is closed once the buffer is full, else with the last stream over it.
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
    // Whether the start or the island holds the range; under m_lock.
    bool IsThere(size_t begin, size_t end) const;
    void FillStart(size_t wanted, size_t target);
    void FillIsland(size_t wanted, size_t target);
    // Reads the file's bytes from at up to to into the buffer; the bytes
    // read, 0 once a read has failed.
    size_t ReadAt(size_t at, size_t to);

    std::mutex m_lock;
    std::shared_ptr<CReadBuffer> m_buffer;
    std::shared_ptr<CHandleOwner> m_file;  // guarded by m_lock
    // Written under m_lock; read without it by reads within the start.
    std::atomic<size_t> m_filled = 0;
    size_t m_islandBegin = SIZE_MAX;  // guarded by m_lock, as are the rest
    size_t m_islandEnd = 0;
    HRESULT m_failure = S_OK;
};
