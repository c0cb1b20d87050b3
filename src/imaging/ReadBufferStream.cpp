/*
 * Serves a block of memory as a read-only COM stream and hands out the reusable buffers behind
 * such streams. A stream shares ownership of its buffer and, when it was given a fill, has the
 * fill reach the bytes of a range before it copies them. Clones share the buffer and the fill but
 * start at a position of their own. The shared pointers also drive reuse: a thread's spare buffer
 * counts as free once its slot holds the last reference.
 */
#include "imaging/ReadBufferStream.h"

#include "imaging/ComObjectCreate.h"
#include "imaging/DecodeArena.h"
#include "imaging/PositionedStream.h"
#include "imaging/ReadBufferFill.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

class CReadBufferStream : public CPositionedStream<CReadBufferStream>
{
public:
    BEGIN_COM_MAP(CReadBufferStream)
    COM_INTERFACE_ENTRY(IStream)
    COM_INTERFACE_ENTRY(ISequentialStream)
    END_COM_MAP()

    static constexpr DWORD kMode = STGM_READ | STGM_SHARE_DENY_NONE;

    static void CreateStream(ATL::CComPtr<IStream>& out, std::shared_ptr<const CReadBuffer> buffer,
                             std::shared_ptr<CReadBufferFill> fill, ULONGLONG position)
    {
        // The members are set after creation, and Read and CopyTo use m_buffer without a null
        // check, so buffer must not be null.
        auto* object = CreateComObject<CReadBufferStream>(out, L"CReadBufferStream", L"CReadBufferStream -> IStream");
        object->m_buffer = std::move(buffer);
        object->m_fill = std::move(fill);
        object->m_position = position;
    }

    STDMETHOD(Read)(void* data, ULONG count, ULONG* read) override
    {
        if (read)
            *read = 0;
        if (!data && count > 0)
            return STG_E_INVALIDPOINTER;
        const ULONGLONG size = m_buffer->size;
        // Testing the position first keeps the unsigned subtraction from wrapping past the end.
        // With size 100, position 90 and count 64, n is 10; at position 100 it is 0.
        const ULONG n = m_position >= size ? 0 : static_cast<ULONG>(std::min<ULONGLONG>(count, size - m_position));
        // Must come before the copy; when it fails, the position has not moved and read still says
        // 0.
        if (const HRESULT hr = Fill(m_position, m_position + n); FAILED(hr))
            return hr;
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

    STDMETHOD(SetSize)(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }

    STDMETHOD(CopyTo)(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override
    {
        if (!target)
            return STG_E_INVALIDPOINTER;
        const ULONGLONG size = m_buffer->size;
        const ULONGLONG available = m_position >= size ? 0 : size - m_position;
        ULONGLONG left = std::min(count.QuadPart, available);
        ULONGLONG done = 0;
        // The whole range is filled once, up front; a failure skips the loop, so both counts come
        // out 0 and the position stays.
        HRESULT hr = Fill(m_position, m_position + left);
        while (left > 0 && SUCCEEDED(hr)) {
            // Write takes a 32-bit count, so 5 GiB goes out as 4,294,967,295 bytes and then
            // 1,073,741,825.
            const ULONG chunk = static_cast<ULONG>(std::min<ULONGLONG>(left, MAXDWORD));
            ULONG put = 0;
            hr = target->Write(m_buffer->bytes.get() + m_position + done, chunk, &put);
            done += put;
            // A short write ends the loop even when hr is a success; done then holds what the
            // target reported.
            left = put == chunk ? left - chunk : 0;
        }
        m_position += done;
        if (read)
            read->QuadPart = done;
        if (written)
            written->QuadPart = done;
        return hr;
    }

    HRESULT GetSize(ULONGLONG& size) const
    {
        size = m_buffer->size;
        return S_OK;
    }

    void CloneAt(ATL::CComPtr<IStream>& out, ULONGLONG position) const
    {
        CreateStream(out, m_buffer, m_fill, position);
    }

private:
    HRESULT Fill(ULONGLONG begin, ULONGLONG end) const { return m_fill ? m_fill->Reach(begin, end) : S_OK; }

    std::shared_ptr<const CReadBuffer> m_buffer;
    std::shared_ptr<CReadBufferFill> m_fill;  // null when the buffer is whole
};

using SpareBuffer = std::shared_ptr<CReadBuffer>;

// Drops the slot's reference; streams that still hold the buffer keep its bytes alive.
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

std::shared_ptr<CReadBuffer> NewReadBuffer(size_t size)
{
    auto buffer = std::make_shared<CReadBuffer>();
    // The bytes are left uninitialised. Size 0 still allocates one byte, though capacity stays 0.
    buffer->bytes.reset(new BYTE[std::max<size_t>(size, 1)]);
    buffer->capacity = size;
    buffer->size = size;
    return buffer;
}

// From the decoding tasks' shared set, which outlives their threads.
std::shared_ptr<CReadBuffer> TakeArenaReadBuffer(CDecodeArenas& arenas, size_t size)
{
    if (std::shared_ptr<CReadBuffer> kept = arenas.FindReadBuffer(size)) {
        kept->size = size;
        return kept;
    }
    std::shared_ptr<CReadBuffer> buffer = NewReadBuffer(size);
    if (size <= kSpareReadBufferLimit)
        arenas.KeepReadBuffer(buffer);
    return buffer;
}

}  // namespace

std::shared_ptr<CReadBuffer> TakeReadBuffer(size_t size)
{
    if (CDecodeArenas* arenas = GetThreadArenas())
        return TakeArenaReadBuffer(*arenas, size);
    // Each thread's own: no lock, and a buffer is only reused once every
    // stream over it has gone.
    SpareBuffer* spare = ThreadSpareBuffer();
    // A count of 1 means the slot alone holds it. A spare of capacity 4,096 asked for 1,000 gets
    // size 1,000 and keeps its capacity, so a later request for 3,000 still fits.
    if (spare && *spare && spare->use_count() == 1 && (*spare)->capacity >= size) {
        (*spare)->size = size;
        return *spare;
    }
    std::shared_ptr<CReadBuffer> buffer = NewReadBuffer(size);
    // Replacing the spare leaves the old buffer to the streams that hold it; a new buffer over the
    // limit is handed out without displacing the spare.
    if (spare && size <= kSpareReadBufferLimit)
        *spare = buffer;
    return buffer;
}

void CreateReadBufferStream(ATL::CComPtr<IStream>& out, std::shared_ptr<const CReadBuffer> buffer)
{
    CReadBufferStream::CreateStream(out, std::move(buffer), nullptr, 0);
}

void CreateFileReadBufferStream(ATL::CComPtr<IStream>& out, std::shared_ptr<const CReadBuffer> buffer,
                                std::shared_ptr<CReadBufferFill> fill)
{
    CReadBufferStream::CreateStream(out, std::move(buffer), std::move(fill), 0);
}
