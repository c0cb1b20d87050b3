#include "imaging/ReadBufferFill.h"

#include "foundation/LastError.h"
#include "imaging/PrefaultPages.h"

#include <algorithm>
#include <utility>

namespace {

// The first read takes the headers and an Exif thumbnail whole.
constexpr size_t kFirstRead = 256 * 1024;
// A read starting this far past what is there starts an island.
constexpr size_t kIslandGap = 1024 * 1024;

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
    if (end <= m_filled.load(std::memory_order_acquire))
        return true;
    const size_t islandEnd = m_islandEnd.load(std::memory_order_acquire);
    return begin >= m_islandBegin.load(std::memory_order_relaxed) && end <= islandEnd;
}

HRESULT CReadBufferFill::Reach(ULONGLONG begin, ULONGLONG end)
{
    const size_t size = m_buffer->size;
    const size_t wanted = static_cast<size_t>(std::min<ULONGLONG>(end, size));
    const size_t first = std::min(static_cast<size_t>(std::min<ULONGLONG>(begin, size)), wanted);
    // Every read of a stream asks: most find their bytes there already.
    if (IsThere(first, wanted))
        return S_OK;
    const std::lock_guard<std::mutex> lock(m_lock);
    const size_t islandBegin = m_islandBegin.load(std::memory_order_relaxed);
    const size_t islandEnd = m_islandEnd.load(std::memory_order_relaxed);
    const bool beyond = first > m_filled.load(std::memory_order_relaxed) + kIslandGap;
    const bool nearIsland = islandBegin == SIZE_MAX || (first >= islandBegin && first <= islandEnd + kIslandGap);
    if (beyond && nearIsland)
        FillIsland(first, wanted);
    else
        FillStart(wanted);
    if (m_filled.load(std::memory_order_relaxed) == size)
        m_file.reset();
    return IsThere(first, wanted) ? S_OK : m_failure;
}

// The start stops at the island and goes on from its end.
void CReadBufferFill::FillStart(size_t wanted)
{
    const size_t size = m_buffer->size;
    size_t islandBegin = m_islandBegin.load(std::memory_order_relaxed);
    size_t filled = m_filled.load(std::memory_order_relaxed);
    while (filled < wanted) {
        if (filled >= islandBegin) {
            const size_t joined = std::max(filled, m_islandEnd.load(std::memory_order_relaxed));
            islandBegin = SIZE_MAX;
            filled = joined;
            m_filled.store(filled, std::memory_order_release);
            continue;
        }
        const size_t target = std::min({size, islandBegin, std::max({wanted, filled * 2, kFirstRead})});
        m_buffer->Prefault(target);
        size_t read = 0;
        if (!ReadAt(filled, target - filled, read))
            return;
        filled += read;
        m_filled.store(filled, std::memory_order_release);
    }
}

void CReadBufferFill::FillIsland(size_t begin, size_t wanted)
{
    if (m_islandBegin.load(std::memory_order_relaxed) == SIZE_MAX) {
        m_islandBegin.store(begin, std::memory_order_relaxed);
        m_islandEnd.store(begin, std::memory_order_release);
    }
    const size_t islandBegin = m_islandBegin.load(std::memory_order_relaxed);
    size_t end = m_islandEnd.load(std::memory_order_relaxed);
    while (end < wanted) {
        const size_t target = std::min(m_buffer->size, std::max({wanted, end + (end - islandBegin), islandBegin + kFirstRead}));
        PrefaultPages(m_buffer->bytes.get() + end, target - end);
        size_t read = 0;
        if (!ReadAt(end, target - end, read))
            return;
        end += read;
        m_islandEnd.store(end, std::memory_order_release);
    }
}

bool CReadBufferFill::ReadAt(size_t offset, size_t count, size_t& read)
{
    read = 0;
    if (FAILED(m_failure))
        return false;
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(static_cast<ULONGLONG>(offset) >> 32);
    DWORD done = 0;
    const auto chunk = static_cast<DWORD>(std::min<size_t>(count, MAXDWORD));
    if (!::ReadFile(m_file->Get(), m_buffer->bytes.get() + offset, chunk, &done, &at))
        m_failure = ::GetLastError() == ERROR_HANDLE_EOF ? HRESULT_FROM_WIN32(ERROR_HANDLE_EOF) : LastErrorOrFail();
    else if (done == 0)
        m_failure = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    read = done;
    return SUCCEEDED(m_failure);
}
