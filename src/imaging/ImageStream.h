#pragma once

#include "atl/AtlComPtr.h"

#include <objidl.h>
#include <windows.h>

#include <string>

class CGlobalMemory;

// Opening files, memory blocks and resources as streams, and reading and
// writing them with errors that carry the program's messages
// (IDS_FAILED_CREATE_FILE-IDS_FAILED_SEEK_STREAM). Every out parameter
// releases what it held first.

void CreateFileReadStream(ATL::CComPtr<IStream>& out, const std::wstring& path);
HRESULT TryCreateFileReadStream(ATL::CComPtr<IStream>& out, const std::wstring& path);
void CreateFileWriteStream(ATL::CComPtr<IStream>& out, const std::wstring& path);
HRESULT TryCreateFileWriteStream(ATL::CComPtr<IStream>& out, const std::wstring& path);

// The whole file in memory behind a read-only stream (see TakeReadBuffer).
// E_OUTOFMEMORY for a limit of 0, a file above the limit, or no memory;
// never throws.
HRESULT ReadFileToMemoryStream(ATL::CComPtr<IStream>& out, const std::wstring& path, ULONGLONG limit);

// A memory stream when the file fits the limit, filled from the file as far
// as its reads reach (the file stays open until it is read whole or the
// last stream goes), else a stream reading the file. Either way the file is
// open so that others may still write, rename or delete it.
void OpenFileStream(ATL::CComPtr<IStream>& out, const std::wstring& path, ULONGLONG limit);
HRESULT TryOpenFileStream(ATL::CComPtr<IStream>& out, const std::wstring& path, ULONGLONG limit);

// A growable memory stream whose block belongs to the holder, so it outlives
// the stream.
void CreateMemoryStream(ATL::CComPtr<IStream>& out, CGlobalMemory& holder);

// A copy of a resource of the program in a memory stream; E_FAIL when it is
// missing or empty. Never throws.
HRESULT CreateResourceStream(ATL::CComPtr<IStream>& out, LPCWSTR name, LPCWSTR type);

void SeekStream(IStream* stream, LONGLONG offset, DWORD origin, ULONGLONG* newPosition = nullptr);
HRESULT TrySeekStream(IStream* stream, LONGLONG offset, DWORD origin, ULONGLONG* newPosition = nullptr);
ULONGLONG GetStreamPosition(IStream* stream);
HRESULT TryGetStreamPosition(IStream* stream, ULONGLONG& position);
ULONGLONG GetStreamSize(IStream* stream);
HRESULT TryGetStreamSize(IStream* stream, ULONGLONG& size);

// Writes the bytes of a stream made by CreateStreamOnHGlobal through a
// temporary file that then replaces path (WriteThroughTempFile).
HRESULT WriteMemoryStreamThroughTempFile(IStream* stream, const std::wstring& path);
// Reads or writes exactly count bytes; fewer is an error
// (IDS_FAILED_READ_STREAM / IDS_FAILED_WRITE_STREAM).
ULONG ReadStreamExact(IStream* stream, void* buffer, size_t count);
ULONG WriteStreamExact(IStream* stream, const void* buffer, size_t count);

// Puts the stream back where it was, unless the work that moved it succeeded
// and called Keep.
class StreamPositionGuard
{
public:
    explicit StreamPositionGuard(IStream* stream);
    ~StreamPositionGuard();
    StreamPositionGuard(const StreamPositionGuard&) = delete;
    StreamPositionGuard& operator=(const StreamPositionGuard&) = delete;

    void Keep() { m_keep = true; }

private:
    bool m_keep = false;
    ATL::CComPtr<IStream> m_stream;
    ULONGLONG m_position = 0;
};
