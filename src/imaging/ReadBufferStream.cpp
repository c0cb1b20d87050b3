#include "imaging/ReadBufferStream.h"

#include "atl/AtlCom.h"
#include "imaging/ComObjectCreate.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace {

class CReadBufferStream : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IStream
{
public:
    BEGIN_COM_MAP(CReadBufferStream)
    COM_INTERFACE_ENTRY(IStream)
    COM_INTERFACE_ENTRY(ISequentialStream)
    END_COM_MAP()

    void Init(std::shared_ptr<const CReadBuffer> buffer, ULONGLONG position)
    {
        m_buffer = std::move(buffer);
        m_position = position;
    }

    STDMETHOD(Read)(void* data, ULONG count, ULONG* read) override
    {
        if (!data && count > 0)
            return STG_E_INVALIDPOINTER;
        const ULONGLONG size = m_buffer->size;
        const ULONG n = m_position >= size ? 0 : static_cast<ULONG>(std::min<ULONGLONG>(count, size - m_position));
        if (n > 0)
            std::memcpy(data, m_buffer->bytes.get() + m_position, n);
        m_position += n;
        if (read)
            *read = n;
        // As a memory stream answers a read past its end.
        return S_OK;
    }

    STDMETHOD(Write)(const void*, ULONG, ULONG* written) override
    {
        if (written)
            *written = 0;
        return STG_E_ACCESSDENIED;
    }

    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        LONGLONG base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            break;
        case STREAM_SEEK_CUR:
            base = static_cast<LONGLONG>(m_position);
            break;
        case STREAM_SEEK_END:
            base = static_cast<LONGLONG>(m_buffer->size);
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        // Both terms are at most the buffer's size or a caller's offset: a
        // sum that would wrap is refused as a place before the start.
        if (move.QuadPart < 0 && -move.QuadPart > base)
            return STG_E_INVALIDFUNCTION;
        if (move.QuadPart > 0 && move.QuadPart > LLONG_MAX - base)
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<ULONGLONG>(base + move.QuadPart);
        if (newPosition)
            newPosition->QuadPart = m_position;
        return S_OK;
    }

    STDMETHOD(SetSize)(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }

    STDMETHOD(CopyTo)(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override
    {
        if (!target)
            return STG_E_INVALIDPOINTER;
        const ULONGLONG size = m_buffer->size;
        const ULONGLONG available = m_position >= size ? 0 : size - m_position;
        ULONGLONG left = std::min(count.QuadPart, available);
        ULONGLONG done = 0;
        HRESULT hr = S_OK;
        while (left > 0 && SUCCEEDED(hr)) {
            const ULONG chunk = static_cast<ULONG>(std::min<ULONGLONG>(left, MAXDWORD));
            ULONG put = 0;
            hr = target->Write(m_buffer->bytes.get() + m_position + done, chunk, &put);
            done += put;
            left = put == chunk ? left - chunk : 0;
        }
        m_position += done;
        if (read)
            read->QuadPart = done;
        if (written)
            written->QuadPart = done;
        return hr;
    }

    STDMETHOD(Commit)(DWORD) override { return S_OK; }
    STDMETHOD(Revert)() override { return S_OK; }
    STDMETHOD(LockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

    STDMETHOD(Stat)(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        *stat = {};
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = m_buffer->size;
        stat->grfMode = STGM_READ | STGM_SHARE_DENY_NONE;
        return S_OK;
    }

    STDMETHOD(Clone)(IStream** clone) override
    {
        if (!clone)
            return STG_E_INVALIDPOINTER;
        *clone = nullptr;
        return ATL::AtlGuardComMethod([&] {
            ATL::CComPtr<IStream> copy;
            CreateStream(copy, m_buffer, m_position);
            *clone = copy.Detach();
            return S_OK;
        });
    }

    static void CreateStream(ATL::CComPtr<IStream>& out, std::shared_ptr<const CReadBuffer> buffer,
                             ULONGLONG position)
    {
        auto* object = CreateComObject<CReadBufferStream>(out, L"CReadBufferStream", L"CReadBufferStream -> IStream");
        object->Init(std::move(buffer), position);
    }

private:
    std::shared_ptr<const CReadBuffer> m_buffer;
    ULONGLONG m_position = 0;
};

using SpareBuffer = std::shared_ptr<CReadBuffer>;

void WINAPI FreeSpareBuffer(void* spare)
{
    delete static_cast<SpareBuffer*>(spare);
}

// The calling thread's spare, or null when none can be kept. It lives in
// fiber-local storage, whose callback frees it when the thread ends: a
// thread-local object with a destructor is destroyed at thread exit after
// the runtime has already freed its storage.
SpareBuffer* ThreadSpareBuffer()
{
    static const DWORD index = ::FlsAlloc(&FreeSpareBuffer);
    if (index == FLS_OUT_OF_INDEXES)
        return nullptr;
    if (auto* spare = static_cast<SpareBuffer*>(::FlsGetValue(index)))
        return spare;
    auto spare = std::make_unique<SpareBuffer>();
    if (!::FlsSetValue(index, spare.get()))
        return nullptr;
    return spare.release();
}

}  // namespace

std::shared_ptr<CReadBuffer> TakeReadBuffer(size_t size)
{
    // Each thread's own: no lock, and a buffer is only reused once every
    // stream over it has gone.
    SpareBuffer* spare = ThreadSpareBuffer();
    if (spare && *spare && spare->use_count() == 1 && (*spare)->capacity >= size) {
        (*spare)->size = size;
        return *spare;
    }
    auto buffer = std::make_shared<CReadBuffer>();
    buffer->bytes.reset(new BYTE[std::max<size_t>(size, 1)]);
    buffer->capacity = size;
    buffer->size = size;
    if (spare && size <= kSpareReadBufferLimit)
        *spare = buffer;
    return buffer;
}

void CreateReadBufferStream(ATL::CComPtr<IStream>& out, std::shared_ptr<const CReadBuffer> buffer)
{
    CReadBufferStream::CreateStream(out, std::move(buffer), 0);
}
