#include "imaging/ReadBufferFill.h"

#include "foundation/FileBuffer.h"
#include "foundation/LastError.h"

#include <algorithm>
#include <utility>

namespace {

// The first read takes the headers and an Exif thumbnail whole.
constexpr size_t kFirstRead = 256 * 1024;
// A skip over more than this leaves the bytes between unread; a shorter one
// costs less read along than as a read of its own.
constexpr size_t kSkipGap = 16 * 1024;
// What a read after a skip takes past what it asks for: the next segment's
// header, not the segment.
constexpr size_t kSkipRead = 4 * 1024;

}  // namespace

CReadBufferFill::CReadBufferFill(std::shared_ptr<CReadBuffer> buffer, std::shared_ptr<CHandleOwner> file)
    : m_buffer(std::move(buffer)), m_file(std::move(file))
{
    // An empty file is read whole already.
    if (m_buffer->size == 0)
        m_file.reset();
}

bool CReadBufferFill::IsThere(size_t begin, size_t end) const
{
    return end <= m_filled.load(std::memory_order_relaxed) ||
           (m_islandBegin != SIZE_MAX && begin >= m_islandBegin && end <= m_islandEnd);
}

HRESULT CReadBufferFill::Reach(ULONGLONG begin, ULONGLONG end)
{
    const size_t size = m_buffer->size;
    const size_t wanted = static_cast<size_t>(std::min<ULONGLONG>(end, size));
    const size_t first = std::min(static_cast<size_t>(std::min<ULONGLONG>(begin, size)), wanted);
    // Every read of a stream asks: most find their bytes in the start.
    if (wanted <= m_filled.load(std::memory_order_acquire))
        return S_OK;
    const std::lock_guard<std::mutex> lock(m_lock);
    if (IsThere(first, wanted))
        return S_OK;
    const size_t filled = m_filled.load(std::memory_order_relaxed);
    // Going on from what is there reads as much again; after a skip, a little.
    const auto target = [&](size_t from, size_t at, size_t least) {
        return first <= at ? std::max({wanted, at + (at - from), from + least}) : std::max(wanted, first + kSkipRead);
    };
    const bool onIsland = m_islandBegin != SIZE_MAX && first >= m_islandBegin && first <= m_islandEnd + kSkipGap;
    if (first <= filled + kSkipGap && !onIsland) {
        FillStart(wanted, target(0, filled, kFirstRead));
    } else {
        if (!onIsland) {
            m_islandBegin = first;
            m_islandEnd = first;
        }
        FillIsland(wanted, target(m_islandBegin, m_islandEnd, kSkipRead));
    }
    if (m_filled.load(std::memory_order_relaxed) == size)
        m_file.reset();
    return IsThere(first, wanted) ? S_OK : m_failure;
}

// The start stops at the island and goes on from its end.
void CReadBufferFill::FillStart(size_t wanted, size_t target)
{
    for (size_t filled = m_filled.load(std::memory_order_relaxed); filled < wanted;
         filled = m_filled.load(std::memory_order_relaxed)) {
        if (filled >= m_islandBegin) {
            // Joined: the island is the start's now.
            m_filled.store(std::max(filled, m_islandEnd), std::memory_order_release);
            m_islandBegin = SIZE_MAX;
            m_islandEnd = 0;
            continue;
        }
        const size_t read = ReadAt(filled, std::min(target, m_islandBegin));
        if (read == 0)
            return;
        m_filled.store(filled + read, std::memory_order_release);
    }
}

void CReadBufferFill::FillIsland(size_t wanted, size_t target)
{
    while (m_islandEnd < wanted) {
        const size_t read = ReadAt(m_islandEnd, target);
        if (read == 0)
            return;
        m_islandEnd += read;
    }
}

size_t CReadBufferFill::ReadAt(size_t at, size_t to)
{
    if (FAILED(m_failure))
        return 0;
    to = std::min(to, m_buffer->size);
    m_buffer->Prefault(at, to);
    DWORD read = 0;
    const auto count = static_cast<DWORD>(std::min<size_t>(to - at, MAXDWORD));
    // The handle is the fill's alone, and m_lock is held.
    if (!ReadFileAt(m_file->Get(), at, m_buffer->bytes.get() + at, count, read))
        m_failure = LastErrorOrFail();
    else if (read == 0)
        m_failure = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    return SUCCEEDED(m_failure) ? read : 0;
}
