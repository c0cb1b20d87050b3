#include "imaging/ReadBufferFill.h"

#include "foundation/LastError.h"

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
    size_t islandBegin = m_islandBegin.load(std::memory_order_relaxed);
    while (m_filled.load(std::memory_order_relaxed) < wanted) {
        const size_t filled = m_filled.load(std::memory_order_relaxed);
        if (filled < islandBegin) {
            if (!ReadOn(m_filled, 0, wanted, islandBegin))
                return;
            continue;
        }
        m_filled.store(std::max(filled, m_islandEnd.load(std::memory_order_relaxed)), std::memory_order_release);
        islandBegin = SIZE_MAX;
    }
}

void CReadBufferFill::FillIsland(size_t begin, size_t wanted)
{
    if (m_islandBegin.load(std::memory_order_relaxed) == SIZE_MAX) {
        m_islandBegin.store(begin, std::memory_order_relaxed);
        m_islandEnd.store(begin, std::memory_order_release);
    }
    const size_t islandBegin = m_islandBegin.load(std::memory_order_relaxed);
    while (m_islandEnd.load(std::memory_order_relaxed) < wanted) {
        if (!ReadOn(m_islandEnd, islandBegin, wanted, SIZE_MAX))
            return;
    }
}

bool CReadBufferFill::ReadOn(std::atomic<size_t>& end, size_t from, size_t wanted, size_t stop)
{
    if (FAILED(m_failure))
        return false;
    const size_t at = end.load(std::memory_order_relaxed);
    const size_t target = std::min({m_buffer->size, stop, std::max({wanted, at + (at - from), from + kFirstRead})});
    m_buffer->Prefault(at, target);
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(at);
    position.OffsetHigh = static_cast<DWORD>(static_cast<ULONGLONG>(at) >> 32);
    DWORD read = 0;
    const auto count = static_cast<DWORD>(std::min<size_t>(target - at, MAXDWORD));
    if (!::ReadFile(m_file->Get(), m_buffer->bytes.get() + at, count, &read, &position))
        m_failure = LastErrorOrFail();
    else if (read == 0)
        m_failure = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    end.store(at + read, std::memory_order_release);
    return SUCCEEDED(m_failure);
}
