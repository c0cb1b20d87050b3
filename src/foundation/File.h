#pragma once

#include "atl/AtlFile.h"
#include "foundation/StreamDigest.h"
#include "foundation/Terminable.h"

#include <windows.h>

#include <string>
#include <vector>

namespace qzr {

// A file handle that remembers its path, so every error names the file, and
// whose open can run on a worker thread that the caller cancels.
class CFile : public ATL::CAtlFile
{
public:
    // Stores the path, then CreateFileW. Throws my::CException with the
    // HRESULT and the path: IDS_FILE_ALREADY_EXISTS for CREATE_NEW,
    // IDS_FAILED_OPEN_FILE for OPEN_EXISTING, IDS_FAILED_CREATE_FILE
    // otherwise.
    void Create(const std::wstring& path, DWORD desiredAccess, DWORD shareMode, DWORD creationDisposition,
                DWORD flagsAndAttributes = FILE_ATTRIBUTE_NORMAL, SECURITY_ATTRIBUTES* security = nullptr,
                HANDLE templateFile = nullptr);
    HRESULT CreateHr(const std::wstring& path, DWORD desiredAccess, DWORD shareMode, DWORD creationDisposition,
                     DWORD flagsAndAttributes = FILE_ATTRIBUTE_NORMAL, SECURITY_ATTRIBUTES* security = nullptr,
                     HANDLE templateFile = nullptr);

    // Opens for reading, unbuffered (reads must be sector-aligned), folders
    // too. With a canceller the open runs on an I/O worker thread polled every
    // 100 ms, and a cancel aborts a blocked open; without one it runs here.
    // Throws IDS_FAILED_OPEN_FILE, also when the open was cancelled or could
    // not be started.
    void Open(const std::wstring& path, const CTerminable* canceller);

    // Reads exactly the buffer's length; throws IDS_FAILED_READ_FILE.
    void Read(std::string& buffer);
    void Read(std::vector<BYTE>& buffer);
    // Reads up to the buffer's length; throws IDS_FAILED_READ_FILE.
    void Read(std::string& buffer, DWORD& bytesRead);
    // S_OK, E_INVALIDARG for an empty buffer, 0x80070026 for a short read,
    // or the error of the read.
    HRESULT ReadHr(void* buffer, size_t size);
    HRESULT ReadHr(void* buffer, size_t size, DWORD& bytesRead);

    // Throws IDS_FAILED_GET_STREAM_SIZE.
    ULONGLONG GetSize() const;
    // Throw IDS_FAILED_SEEK_STREAM.
    void SeekFromBegin(LONGLONG distance);
    void SeekFromCurrent(LONGLONG distance);
    void SeekFromEnd(LONGLONG distance);
    // Throws IDS_FAILED_GET_FILE_TIME (E_HANDLE when the file is closed).
    void GetLastWriteTime(FILETIME& time) const;

    // The size of the file and the MD5 digest of one sample of sampleLength
    // bytes (or of the whole file when it is shorter; nothing for an empty
    // file). The sample is read through a sector-aligned window, as an
    // unbuffered file requires.
    void DigestSample(std::string& digest, ULONGLONG& size, size_t sampleLength, DigestSampleAt where);

    const std::wstring& GetPath() const { return m_path; }

private:
    void Seek(LONGLONG distance, DWORD method);
    [[noreturn]] void ThrowReadError(HRESULT hr) const;

    std::wstring m_path;
};

}  // namespace qzr
