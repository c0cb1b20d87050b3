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
}

HRESULT CReadBufferFill::Reach(ULONGLONG end)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    const size_t size = m_buffer->size;
    const size_t wanted = static_cast<size_t>(std::min<ULONGLONG>(end, size));
    while (m_filled < wanted && SUCCEEDED(m_failure)) {
        const size_t target = std::min(size, std::max({wanted, m_filled * 2, kFirstRead}));
        const auto count = static_cast<DWORD>(std::min<size_t>(target - m_filled, MAXDWORD));
        DWORD read = 0;
        if (!::ReadFile(m_file->Get(), m_buffer->bytes.get() + m_filled, count, &read, nullptr))
            m_failure = LastErrorOrFail();
        else if (read == 0)
            m_failure = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
        m_filled += read;
    }
    if (m_filled == size)
        m_file.reset();
    return m_filled >= wanted ? S_OK : m_failure;
}
