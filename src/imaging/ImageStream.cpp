/*
 * Opens files, resources and growable memory as IStreams, and wraps seeking, sizing, reading and
 * writing them. The Try functions return an HRESULT, and their throwing twins call them and turn a
 * failure into a message. Files opened with a limit pass through OpenFileBufferStream, which picks
 * between a memory buffer and a stream on the handle. In both cases the open handle moves into a
 * shared CHandleOwner, so whichever object still reads the file keeps it open.
 */
#include "imaging/ImageStream.h"

#include "atl/AtlException.h"
#include "atl/AtlFile.h"
#include "atl/AtlModule.h"
#include "foundation/ErrorGuard.h"
#include "foundation/LastError.h"
#include "foundation/TempFileWrite.h"
#include "imaging/GlobalMemory.h"
#include "imaging/HandleStream.h"
#include "imaging/ReadBufferFill.h"
#include "imaging/ReadBufferStream.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include <shlwapi.h>

#include <cstring>

namespace {

// Hands the block to a stream that frees it on its last release (the TRUE). The holder lets go
// only after success, so a failure leaves the block with exactly one owner. CreateStreamOnHGlobal
// needs a movable block.
HRESULT StreamOnBlock(ATL::CComPtr<IStream>& out, CGlobalMemory& block)
{
    const HRESULT hr = ::CreateStreamOnHGlobal(block.Get(), TRUE, &out);
    if (SUCCEEDED(hr))
        block.Detach();
    return hr;
}

}  // namespace

HRESULT TryCreateFileReadStream(ATL::CComPtr<IStream>& out, const std::wstring& path)
{
    out.Release();
    // Shares reading only: while this handle is open, others cannot open the file for writing or
    // delete it. OpenShared below grants both.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastErrorOrFail();
    auto owner = std::make_shared<CHandleOwner>(file);
    return ATL::AtlGuardComMethod([&] {
        CreateHandleStream(out, std::move(owner), false, path);
        return S_OK;
    });
}

void CreateFileReadStream(ATL::CComPtr<IStream>& out, const std::wstring& path)
{
    const HRESULT hr = TryCreateFileReadStream(out, path);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_OPEN_FILE, hr, path);
}

HRESULT TryCreateFileWriteStream(ATL::CComPtr<IStream>& out, const std::wstring& path)
{
    return ::SHCreateStreamOnFileW(path.c_str(), STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_WRITE, &out);
}

void CreateFileWriteStream(ATL::CComPtr<IStream>& out, const std::wstring& path)
{
    const HRESULT hr = TryCreateFileWriteStream(out, path);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_CREATE_FILE, hr, path);
}

namespace {

// Opens the file at path for reading and tells its size. A decode reading the
// file must not make the user's delete or rename of it fail.
HRESULT OpenShared(const std::wstring& path, ATL::CAtlFile& file, ULONGLONG& bytes)
{
    const HRESULT hr =
        file.Create(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (FAILED(hr))
        return hr;
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(file, &size))
        return LastErrorOrFail();
    bytes = static_cast<ULONGLONG>(size.QuadPart);
    return S_OK;
}

// A limit of 0 turns buffering off, even for an empty file. The second bound keeps the size within
// 32 bits, however large the limit.
bool FitsBuffer(ULONGLONG bytes, ULONGLONG limit)
{
    return limit > 0 && bytes <= limit && bytes <= 0xFFFFFFFFull;
}

// The file in memory, read whole or as far as the stream's reads reach.
// Throws std::bad_alloc.
HRESULT BufferStream(ATL::CComPtr<IStream>& out, std::shared_ptr<CHandleOwner> owner, size_t bytes, bool whole)
{
    // Read into the thread's spare buffer where it can be: see TakeReadBuffer.
    std::shared_ptr<CReadBuffer> buffer = TakeReadBuffer(bytes);
    // The fill shares the buffer with the stream and owns the file, so it can go on reading after
    // this function has returned.
    auto fill = std::make_shared<CReadBufferFill>(buffer, std::move(owner));
    if (!whole) {
        CreateFileReadBufferStream(out, std::move(buffer), std::move(fill));
        return S_OK;
    }
    // Read whole, the buffer needs no fill behind its reads.
    if (const HRESULT read = fill->Reach(0, buffer->size); FAILED(read))
        return read;
    CreateReadBufferStream(out, std::move(buffer));
    return S_OK;
}

// A file up to limit bytes in memory, else (and when memory is short)
// unless whole is asked, read from the file as its readers ask;
// E_OUTOFMEMORY when it cannot be.
HRESULT OpenFileBufferStream(ATL::CComPtr<IStream>& out, const std::wstring& path, ULONGLONG limit, bool whole)
{
    out.Release();
    ATL::CAtlFile file;
    ULONGLONG bytes = 0;
    const HRESULT hr = OpenShared(path, file, bytes);
    if (FAILED(hr))
        return hr;
    const bool fits = FitsBuffer(bytes, limit);
    // With whole set there is no fallback to the file: the caller gets a complete copy in memory
    // or an error.
    if (!fits && whole)
        return E_OUTOFMEMORY;
    return ATL::AtlGuardComMethod([&] {
        // The owner first: a failed allocation leaves the handle with file.
        auto owner = std::make_shared<CHandleOwner>(static_cast<HANDLE>(file));
        file.Detach();
        if (fits) {
            try {
                // The owner is passed as a copy, not moved. If memory runs out inside, this one
                // still holds the open file for the handle stream below.
                return BufferStream(out, owner, static_cast<size_t>(bytes), whole);
            } catch (const std::bad_alloc&) {
                // Without whole, control leaves the catch block and goes on to the handle stream,
                // so short memory costs speed but not the open.
                if (whole)
                    return E_OUTOFMEMORY;
            }
        }
        CreateHandleStream(out, std::move(owner), false, path);
        return S_OK;
    });
}

}  // namespace

HRESULT ReadFileToMemoryStream(ATL::CComPtr<IStream>& out, const std::wstring& path, ULONGLONG limit)
{
    // Answered before the file is touched, so a limit of 0 gives E_OUTOFMEMORY even for a path
    // that does not exist.
    if (limit == 0) {
        out.Release();
        return E_OUTOFMEMORY;
    }
    return OpenFileBufferStream(out, path, limit, true);
}

HRESULT TryOpenFileStream(ATL::CComPtr<IStream>& out, const std::wstring& path, ULONGLONG limit)
{
    return OpenFileBufferStream(out, path, limit, false);
}

void OpenFileStream(ATL::CComPtr<IStream>& out, const std::wstring& path, ULONGLONG limit)
{
    const HRESULT hr = TryOpenFileStream(out, path, limit);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_OPEN_FILE, hr, path);
}

void CreateMemoryStream(ATL::CComPtr<IStream>& out, CGlobalMemory& holder)
{
    // The null block makes the stream allocate its own, and FALSE keeps it from freeing that block
    // on release. The holder attached at the end takes over that duty.
    HRESULT hr = ::CreateStreamOnHGlobal(nullptr, FALSE, &out);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_CREATE_MEMORY_STREAM, hr);
    HGLOBAL block = nullptr;
    hr = ::GetHGlobalFromStream(out, &block);
    if (FAILED(hr)) {
        out.Release();
        throw my::CException(IDS_FAILED_GET_MEMORY_STREAM_HANDLE, hr);
    }
    holder.Attach(block);
}

// Copies the resource into a movable block, because the module's own resource memory is read-only
// and cannot be given to a stream that frees it. Each lookup step runs only if the one before it
// succeeded, so a missing or empty resource ends as null data and E_FAIL.
HRESULT CreateResourceStream(ATL::CComPtr<IStream>& out, LPCWSTR name, LPCWSTR type)
{
    out.Release();
    const HMODULE module = ATL::_AtlBaseModule.GetResourceInstance();
    HRSRC resource = ::FindResourceW(module, name, type);
    const DWORD size = resource ? ::SizeofResource(module, resource) : 0;
    HGLOBAL loaded = size ? ::LoadResource(module, resource) : nullptr;
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (!data)
        return E_FAIL;
    CGlobalMemory block;
    if (!block.Alloc(size, GMEM_MOVEABLE))
        return E_FAIL;
    {
        // The locker lives only in this inner block, so its lock is over before the memory goes to
        // the stream.
        CGlobalLocker locker;
        void* bytes = locker.Lock(block.Get());
        if (!bytes)
            return E_FAIL;
        std::memcpy(bytes, data, size);
    }
    return StreamOnBlock(out, block);
}

// The seek that the other position functions rest on. A null stream gives E_POINTER, and
// newPosition, which may be null, is written only on success.
HRESULT TrySeekStream(IStream* stream, LONGLONG offset, DWORD origin, ULONGLONG* newPosition)
{
    if (!stream)
        return E_POINTER;
    LARGE_INTEGER move = {};
    move.QuadPart = offset;
    ULARGE_INTEGER position = {};
    const HRESULT hr = stream->Seek(move, origin, &position);
    if (SUCCEEDED(hr) && newPosition)
        *newPosition = position.QuadPart;
    return hr;
}

void SeekStream(IStream* stream, LONGLONG offset, DWORD origin, ULONGLONG* newPosition)
{
    const HRESULT hr = TrySeekStream(stream, offset, origin, newPosition);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_SEEK_STREAM, hr);
}

HRESULT TryGetStreamPosition(IStream* stream, ULONGLONG& position)
{
    // Moving by 0 from the current position changes nothing but reports where the stream stands.
    return TrySeekStream(stream, 0, STREAM_SEEK_CUR, &position);
}

ULONGLONG GetStreamPosition(IStream* stream)
{
    ULONGLONG position = 0;
    SeekStream(stream, 0, STREAM_SEEK_CUR, &position);
    return position;
}

HRESULT TryGetStreamSize(IStream* stream, ULONGLONG& size)
{
    if (!stream)
        return E_POINTER;
    STATSTG stat = {};
    // STATFLAG_NONAME leaves the name out, which the caller would otherwise have to free with
    // CoTaskMemFree.
    const HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME);
    if (SUCCEEDED(hr))
        size = stat.cbSize.QuadPart;
    return hr;
}

ULONGLONG GetStreamSize(IStream* stream)
{
    ULONGLONG size = 0;
    if (FAILED(TryGetStreamSize(stream, size)))
        throw my::CException(IDS_FAILED_GET_STREAM_SIZE);
    return size;
}

// Writes straight from the stream's memory, without reading through it, so the stream's position
// neither matters nor moves. A stream not built on an HGLOBAL fails at GetHGlobalFromStream.
HRESULT WriteMemoryStreamThroughTempFile(IStream* stream, const std::wstring& path)
{
    ULONGLONG size = 0;
    // The length comes from Stat because the block behind the stream can be larger than the data
    // written to it.
    HRESULT hr = TryGetStreamSize(stream, size);
    HGLOBAL block = nullptr;
    if (SUCCEEDED(hr))
        hr = ::GetHGlobalFromStream(stream, &block);
    if (FAILED(hr))
        return hr;
    const void* bytes = ::GlobalLock(block);
    // A null pointer is an error only when there are bytes to write; an empty stream goes on and
    // writes an empty file.
    if (!bytes && size > 0)
        return E_OUTOFMEMORY;
    hr = WriteThroughTempFile(path, bytes, static_cast<size_t>(size));
    ::GlobalUnlock(block);
    return hr;
}

ULONG ReadStreamExact(IStream* stream, void* buffer, size_t count)
{
    // IStream takes 32-bit counts, so the size_t is narrowed through a checked conversion first.
    const ULONG wanted = CheckedSizeToUint(count);
    ULONG read = 0;
    HRESULT hr = stream ? stream->Read(buffer, wanted, &read) : E_POINTER;
    // A short read succeeds (S_FALSE), whose text would be "Invalid function."
    if (SUCCEEDED(hr) && read != wanted)
        hr = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_READ_STREAM, hr);
    return read;
}

ULONG WriteStreamExact(IStream* stream, const void* buffer, size_t count)
{
    const ULONG wanted = CheckedSizeToUint(count);
    ULONG written = 0;
    HRESULT hr = stream ? stream->Write(buffer, wanted, &written) : E_POINTER;
    if (FAILED(hr) || written != wanted)
        throw my::CException(IDS_FAILED_WRITE_STREAM, hr);
    return written;
}

// Takes the position at once and throws if the stream is null or cannot seek, so a guard that
// exists has a position to return to.
StreamPositionGuard::StreamPositionGuard(IStream* stream)
    : m_stream(stream), m_position(GetStreamPosition(stream))
{
}

// Uses the form that returns an HRESULT and ignores the result, since a destructor may run while
// another exception is unwinding, where a second throw would end the process.
StreamPositionGuard::~StreamPositionGuard()
{
    if (!m_keep)
        TrySeekStream(m_stream, static_cast<LONGLONG>(m_position), STREAM_SEEK_SET);
}
