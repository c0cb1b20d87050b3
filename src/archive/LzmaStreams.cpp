/*
 * Adapts a held IStream and an entry sink to the stream interfaces the 7-Zip library calls. Each
 * method runs inside AtlGuardComMethod, so that a C++ exception becomes a failed HRESULT instead
 * of crossing into the library.
 */
#include "archive/LzmaStreams.h"

#include "archive/EntrySink.h"
#include "atl/AtlException.h"

namespace {

HRESULT SeekHeld(IStream* stream, INT64 offset, UINT32 origin, UINT64* newPosition)
{
    // Origins 0 to 2 mean the same on both sides and pass through unchanged; 3 or more is refused.
    if (origin > STREAM_SEEK_END)
        return STG_E_INVALIDFUNCTION;
    if (!stream)
        return E_POINTER;
    LARGE_INTEGER move;
    move.QuadPart = offset;
    ULARGE_INTEGER position{};
    const HRESULT hr = stream->Seek(move, origin, &position);
    if (FAILED(hr))
        return hr;
    if (newPosition)
        *newPosition = position.QuadPart;
    return S_OK;
}

}  // namespace

STDMETHODIMP CLzmaInStream::Read(void* data, UINT32 size, UINT32* processedSize)
{
    return ATL::AtlGuardComMethod([&]() -> HRESULT {
        // Cleared first, so that a failure leaves no stale count behind.
        if (processedSize)
            *processedSize = 0;
        if (!m_stream)
            return E_POINTER;
        ULONG read = 0;
        const HRESULT hr = m_stream->Read(data, size, &read);
        if (FAILED(hr))
            return hr;
        if (processedSize)
            *processedSize = read;
        // IStream may answer a short read with S_FALSE; the library gets S_OK and the count
        // instead.
        return S_OK;
    });
}

STDMETHODIMP CLzmaInStream::Seek(INT64 offset, UINT32 origin, UINT64* newPosition)
{
    return ATL::AtlGuardComMethod([&]() -> HRESULT {
        return SeekHeld(m_stream, offset, origin, newPosition);
    });
}

STDMETHODIMP CLzmaInStream::GetSize(UINT64* size)
{
    return ATL::AtlGuardComMethod([&]() -> HRESULT {
        if (!m_stream || !size)
            return E_POINTER;
        *size = 0;
        STATSTG stat{};
        // Without the name, Stat allocates nothing that would have to be freed here.
        const HRESULT hr = m_stream->Stat(&stat, STATFLAG_NONAME);
        if (FAILED(hr))
            return hr;
        *size = stat.cbSize.QuadPart;
        return S_OK;
    });
}

STDMETHODIMP CLzmaOutStream::Write(const void* data, UINT32 size, UINT32* processedSize)
{
    return ATL::AtlGuardComMethod([&]() -> HRESULT {
        if (processedSize)
            *processedSize = 0;
        if (!m_sink)
            return E_POINTER;
        // The sink takes the whole block or throws, so the count is either size or the 0 set
        // above.
        m_sink->Write(data, size);
        if (processedSize)
            *processedSize = size;
        return S_OK;
    });
}
