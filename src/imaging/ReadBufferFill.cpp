#include "imaging/ReadBufferFill.h"

#include "foundation/LastError.h"

#include <algorithm>
#include <utility>

namespace {

// The first read takes the headers and an Exif thumbnail whole.
constexpr size_t kFirstRead = 256 * 1024;

}  // namespace

CReadBufferFill::CReadBufferFill(std::shared_ptr<CReadBuffer> buffer, std::shared_ptr<CHandleOwner> file)
    : m_buffer(std::move(buffer)), m_file(std::move(file))
{
    // An empty file is read whole already.
    if (m_buffer->size == 0)
        m_file.reset();
}

HRESULT CReadBufferFill::Reach(ULONGLONG end)
{
    const size_t size = m_buffer->size;
    const size_t wanted = static_cast<size_t>(std::min<ULONGLONG>(end, size));
    // Every read of a stream asks: most find their bytes there already.
    if (wanted <= m_filled.load(std::memory_order_acquire))
        return S_OK;
    const std::lock_guard<std::mutex> lock(m_lock);
    size_t filled = m_filled.load(std::memory_order_relaxed);
    while (filled < wanted && SUCCEEDED(m_failure)) {
        const size_t target = std::min(size, std::max({wanted, filled * 2, kFirstRead}));
        const auto count = static_cast<DWORD>(std::min<size_t>(target - filled, MAXDWORD));
        m_buffer->Prefault(filled + count);
        DWORD read = 0;
        if (!::ReadFile(m_file->Get(), m_buffer->bytes.get() + filled, count, &read, nullptr))
            m_failure = LastErrorOrFail();
        else if (read == 0)
            m_failure = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
        filled += read;
        m_filled.store(filled, std::memory_order_release);
    }
    if (filled == size)
        m_file.reset();
    return filled >= wanted ? S_OK : m_failure;
}
