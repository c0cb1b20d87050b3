/*
 * Presents an open file handle as a COM IStream. CreateHandleStream picks a writable stream or a
 * read-only one; the mode is a template argument, so it also settles at compile time whether small
 * reads go through a block cache. A stream holds the shared file, a lock and a position of its
 * own. CloneAt hands the same file and lock to a new stream, which starts with an empty cache.
 * Read and Write advance the position by the bytes really moved.
 */
#include "imaging/HandleStream.h"

#include "foundation/FileBuffer.h"
#include "foundation/HandleOwner.h"
#include "foundation/LastError.h"
#include "imaging/ComObjectCreate.h"
#include "imaging/PositionedStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Bytes moved per call of CopyTo.
constexpr ULONG kCopyChunk = 1024 * 1024;

// A file offset goes in as two halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
OVERLAPPED At(ULONGLONG position)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    return at;
}

// Clones keep positions of their own: a read sets the handle's file pointer
// just before, a write names its offset, and both hold the lock the clones
// share.
template <DWORD TMode>
class CHandleStream : public CPositionedStream<CHandleStream<TMode>>
{
public:
    BEGIN_COM_MAP(CHandleStream)
    COM_INTERFACE_ENTRY(IStream)
    COM_INTERFACE_ENTRY(ISequentialStream)
    END_COM_MAP()

    static constexpr DWORD kMode = TMode;

    static void Create(ATL::CComPtr<IStream>& out, SharedFile file, std::shared_ptr<std::mutex> pointerLock,
                       ULONGLONG position, const std::wstring& name)
    {
        auto* object = CreateComObject<CHandleStream>(out, L"CHandleStream", L"CHandleStream -> IStream");
        object->m_file = std::move(file);
        object->m_pointerLock = std::move(pointerLock);
        object->m_position = position;
        object->m_name = name;
    }

    // A stream over a named file names it, as the platform's file stream
    // does.
    STDMETHOD(Stat)(STATSTG* stat, DWORD flags) override
    {
        const HRESULT hr = CPositionedStream<CHandleStream<TMode>>::Stat(stat, flags);
        if (FAILED(hr) || (flags & STATFLAG_NONAME) || m_name.empty())
            return hr;
        // The terminator is counted in. By COM's rules the string passes to the caller, who frees
        // it with CoTaskMemFree.
        const size_t bytes = (m_name.size() + 1) * sizeof(wchar_t);
        stat->pwcsName = static_cast<LPOLESTR>(::CoTaskMemAlloc(bytes));
        if (!stat->pwcsName)
            return STG_E_INSUFFICIENTMEMORY;
        std::memcpy(stat->pwcsName, m_name.c_str(), bytes);
        return hr;
    }

    STDMETHOD(Read)(void* data, ULONG count, ULONG* read) override
    {
        if (read)
            *read = 0;
        if (!data && count > 0)
            return STG_E_INVALIDPOINTER;
        DWORD done = 0;
        // Requests of kCacheBytes or more would not fit a block's purpose and go straight to the
        // file; they leave the cached block in place.
        const HRESULT hr = kCached && count < kCacheBytes ? ReadCached(static_cast<BYTE*>(data), count, done)
                                                          : ReadAt(this->m_position, data, count, done);
        if (FAILED(hr))
            return hr;
        this->m_position += done;
        if (read)
            *read = done;
        // A short read is still S_OK; only the count tells that the end was reached.
        return S_OK;
    }

    STDMETHOD(Write)(const void* data, ULONG count, ULONG* written) override
    {
        if (written)
            *written = 0;
        if (!data && count > 0)
            return STG_E_INVALIDPOINTER;
        OVERLAPPED at = At(this->m_position);
        DWORD done = 0;
        const std::lock_guard<std::mutex> hold(*m_pointerLock);
        if (count > 0 && !::WriteFile(m_file->Get(), data, count, &done, &at))
            return LastErrorOrFail();
        this->m_position += done;
        if (written)
            *written = done;
        // After a partial write the position and the count cover what was stored, though the
        // result is an error.
        return done == count ? S_OK : STG_E_MEDIUMFULL;
    }

    // The position stays where it is, also when the file is cut short before it.
    STDMETHOD(SetSize)(ULARGE_INTEGER size) override
    {
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = static_cast<LONGLONG>(size.QuadPart);
        if (!::SetFileInformationByHandle(m_file->Get(), FileEndOfFileInfo, &end, sizeof(end)))
            return LastErrorOrFail();
        return S_OK;
    }

    STDMETHOD(CopyTo)(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override
    {
        if (!target)
            return STG_E_INVALIDPOINTER;
        // The buffer allocation can throw, and an exception must not cross a COM call.
        return ATL::AtlGuardComMethod([&] {
            auto buffer = std::make_unique<BYTE[]>(kCopyChunk);
            ULONGLONG taken = 0;
            ULONGLONG put = 0;
            HRESULT hr = S_OK;
            while (taken < count.QuadPart && SUCCEEDED(hr)) {
                ULONG got = 0;
                // Capped per round, so a count far beyond the file needs no large buffer: 2.5 MB
                // go as 1, 1 and 0.5 MB.
                const auto wanted = static_cast<ULONG>(std::min<ULONGLONG>(count.QuadPart - taken, kCopyChunk));
                hr = Read(buffer.get(), wanted, &got);
                // Nothing read means the end of the file: the copy then stops with S_OK and fewer
                // bytes than count.
                if (FAILED(hr) || got == 0)
                    break;
                taken += got;
                ULONG stored = 0;
                hr = target->Write(buffer.get(), got, &stored);
                put += stored;
            }
            if (read)
                read->QuadPart = taken;
            if (written)
                written->QuadPart = put;
            return hr;
        });
    }

    HRESULT GetSize(ULONGLONG& size) const
    {
        LARGE_INTEGER bytes{};
        if (!::GetFileSizeEx(m_file->Get(), &bytes))
            return LastErrorOrFail();
        size = static_cast<ULONGLONG>(bytes.QuadPart);
        return S_OK;
    }

    void CloneAt(ATL::CComPtr<IStream>& out, ULONGLONG position) const
    {
        Create(out, m_file, m_pointerLock, position, m_name);
    }

private:
    // A read-only stream keeps the block around its last small read, so
    // that a parser reading a byte at a time (the platform's GIF reader, our
    // checks of what a file states) makes a call into the system per block,
    // not per byte: else a 2 MB GIF of 100,000 frames takes minutes. A
    // stream that writes reads the file as it is.
    static constexpr bool kCached = (TMode & (STGM_WRITE | STGM_READWRITE)) == 0;
    static constexpr ULONG kCacheBytes = 64 * 1024;

    HRESULT ReadAt(ULONGLONG position, void* data, ULONG count, DWORD& done) const
    {
        done = 0;
        const std::lock_guard<std::mutex> hold(*m_pointerLock);
        // A read at or past the end reads nothing, as a memory stream's does.
        if (count > 0 && !ReadFileAt(m_file->Get(), position, data, count, done) && ::GetLastError() != ERROR_HANDLE_EOF)
            return LastErrorOrFail();
        return S_OK;
    }

    // Serves the request from the cached block, or first refills the block from the current
    // position. Requests are shorter than a block, so one fill is enough unless the file ends.
    HRESULT ReadCached(BYTE* data, ULONG count, DWORD& done)
    {
        const ULONGLONG position = this->m_position;
        // The whole request must lie in the block. With bytes 0 to 65535 cached, 4 bytes at 65534
        // reach 65538, so the block is read anew from 65534. Before the first fill the size is 0,
        // and a request of one byte or more fails the test.
        if (position < m_cacheStart || position + count > m_cacheStart + m_cacheSize) {
            m_cache.resize(kCacheBytes);
            DWORD filled = 0;
            const HRESULT hr = ReadAt(position, m_cache.data(), kCacheBytes, filled);
            if (FAILED(hr))
                return hr;
            m_cacheStart = position;
            m_cacheSize = filled;
        }
        const ULONGLONG offset = position - m_cacheStart;
        // Near the end of the file the block may be shorter than the request: 150 bytes asked with
        // 100 left give 100.
        done = static_cast<DWORD>(std::min<ULONGLONG>(count, m_cacheSize - std::min<ULONGLONG>(offset, m_cacheSize)));
        if (done > 0)
            std::memcpy(data, m_cache.data() + offset, done);
        return S_OK;
    }

    SharedFile m_file;
    // Made in CreateHandleStream and passed on by CloneAt. It covers reading and writing the file,
    // not m_position or the cache, which belong to a single stream.
    std::shared_ptr<std::mutex> m_pointerLock;
    std::wstring m_name;
    std::vector<BYTE> m_cache;
    ULONGLONG m_cacheStart = 0;
    ULONG m_cacheSize = 0;
};

}  // namespace

void CreateHandleStream(ATL::CComPtr<IStream>& out, SharedFile file, bool writable, const std::wstring& name)
{
    if (writable)
        CHandleStream<STGM_READWRITE | STGM_SHARE_DENY_NONE>::Create(out, std::move(file), std::make_shared<std::mutex>(),
                                                                    0, name);
    else
        CHandleStream<STGM_READ | STGM_SHARE_DENY_WRITE>::Create(out, std::move(file), std::make_shared<std::mutex>(), 0,
                                                                name);
}
