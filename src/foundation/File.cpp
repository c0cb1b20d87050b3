/*
 * Opens files for unbuffered reading and reports failures as HRESULTs or as exceptions that carry
 * the HRESULT and the path. CreateHr stores the path and opens; the throwing methods wrap calls
 * that return an HRESULT and add the message id. Open runs Create either on the calling thread or
 * on a worker that a canceller can stop. DigestSample builds on the size, seek and read methods,
 * widening the sample to sector boundaries because a handle from Open needs aligned reads. It
 * moves the file position and does not restore it.
 */
#include "foundation/File.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "foundation/LastError.h"
#include "foundation/Thread.h"
#include "resources/strings/foundation.h"

#include <algorithm>
#include <memory>

namespace qzr {

namespace {

// Others may write, rename or delete the file while it is open here, so its size can change
// between two calls.
constexpr DWORD kOpenShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kOpenFlags = FILE_FLAG_NO_BUFFERING | FILE_FLAG_BACKUP_SEMANTICS;
constexpr DWORD kCancelPollMs = 100;

// Unbuffered reads must start and end on sector boundaries and land in a
// sector-aligned buffer; 4,096 covers 512-byte and 4K sectors.
constexpr size_t kMinReadAlignment = 4096;

UINT CreateErrorId(DWORD creationDisposition)
{
    switch (creationDisposition) {
    case CREATE_NEW:
        return IDS_FILE_ALREADY_EXISTS;
    case OPEN_EXISTING:
        return IDS_FAILED_OPEN_FILE;
    default:
        return IDS_FAILED_CREATE_FILE;
    }
}

size_t ReadAlignment(HANDLE file)
{
    FILE_STORAGE_INFO info = {};
    if (::GetFileInformationByHandleEx(file, FileStorageInfo, &info, sizeof(info))) {
        const size_t sector = info.LogicalBytesPerSector;
        // Only a power of two above 4,096 replaces the minimum: 8,192 is taken, while 512 or a
        // failed query gives 4,096.
        if (sector > kMinReadAlignment && (sector & (sector - 1)) == 0)
            return sector;
    }
    return kMinReadAlignment;
}

struct CVirtualFree
{
    // MEM_RELEASE requires a size of 0 and frees the whole reservation.
    void operator()(void* memory) const { ::VirtualFree(memory, 0, MEM_RELEASE); }
};

// Page-aligned memory, so it is sector-aligned too.
std::unique_ptr<BYTE, CVirtualFree> AllocAligned(size_t size)
{
    void* memory = ::VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!memory)
        throw std::bad_alloc();
    return std::unique_ptr<BYTE, CVirtualFree>(static_cast<BYTE*>(memory));
}

}  // namespace

HRESULT CFile::CreateHr(const std::wstring& path, DWORD desiredAccess, DWORD shareMode, DWORD creationDisposition,
                        DWORD flagsAndAttributes, SECURITY_ATTRIBUTES* security, HANDLE templateFile)
{
    // Stored before the open, so that the error of a failed open can name the path.
    m_path = path;
    return ATL::CAtlFile::Create(path.c_str(), desiredAccess, shareMode, creationDisposition, flagsAndAttributes,
                                 security, templateFile);
}

void CFile::Create(const std::wstring& path, DWORD desiredAccess, DWORD shareMode, DWORD creationDisposition,
                   DWORD flagsAndAttributes, SECURITY_ATTRIBUTES* security, HANDLE templateFile)
{
    const HRESULT hr =
        CreateHr(path, desiredAccess, shareMode, creationDisposition, flagsAndAttributes, security, templateFile);
    if (FAILED(hr))
        throw my::CException(CreateErrorId(creationDisposition), hr, m_path);
}

void CFile::Open(const std::wstring& path, const CTerminable* canceller)
{
    if (!canceller) {
        Create(path, GENERIC_READ, kOpenShareMode, OPEN_EXISTING, kOpenFlags);
        return;
    }
    // The worker writes this file's handle and path; it has ended before
    // RunWorkerCancellable returns, and only then are they read.
    auto open = [this, path] { Create(path, GENERIC_READ, kOpenShareMode, OPEN_EXISTING, kOpenFlags); };
    auto worker = std::make_shared<CIOWorkerThreadImpl<decltype(open)>>(open);
    if (!RunWorkerCancellable(*worker, *canceller, kCancelPollMs))
        throw my::CException(IDS_FAILED_OPEN_FILE, LastErrorOrFail(), path);
}

HRESULT CFile::ReadHr(void* buffer, size_t size, DWORD& bytesRead)
{
    bytesRead = 0;
    if (size == 0)
        return E_INVALIDARG;
    // A size above 32 bits leaves as the cast error of SizeToDword, not as an HRESULT.
    return ATL::CAtlFile::Read(buffer, SizeToDword(size), bytesRead);
}

HRESULT CFile::ReadHr(void* buffer, size_t size)
{
    DWORD bytesRead = 0;
    const HRESULT hr = ReadHr(buffer, size, bytesRead);
    if (FAILED(hr))
        return hr;
    // Reading at the end of a file succeeds with fewer bytes, so the count decides: 1,000 of 4,096
    // bytes is a failure.
    return bytesRead == size ? S_OK : HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
}

void CFile::ThrowReadError(HRESULT hr) const
{
    throw my::CException(IDS_FAILED_READ_FILE, hr, m_path);
}

void CFile::Read(std::string& buffer)
{
    // An empty buffer throws as well, since ReadHr refuses size 0.
    const HRESULT hr = ReadHr(buffer.data(), buffer.size());
    if (FAILED(hr))
        ThrowReadError(hr);
}

void CFile::Read(std::vector<BYTE>& buffer)
{
    const HRESULT hr = ReadHr(buffer.data(), buffer.size());
    if (FAILED(hr))
        ThrowReadError(hr);
}

void CFile::Read(std::string& buffer, DWORD& bytesRead)
{
    // The buffer keeps its length; only its first bytesRead bytes come from the file.
    const HRESULT hr = ReadHr(buffer.data(), buffer.size(), bytesRead);
    if (FAILED(hr))
        ThrowReadError(hr);
}

ULONGLONG CFile::GetSize() const
{
    ULONGLONG size = 0;
    const HRESULT hr = ATL::CAtlFile::GetSize(size);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_GET_STREAM_SIZE, hr, m_path);
    return size;
}

void CFile::Seek(LONGLONG distance, DWORD method)
{
    const HRESULT hr = ATL::CAtlFile::Seek(distance, method);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_SEEK_STREAM, hr, m_path);
}

void CFile::SeekFromBegin(LONGLONG distance)
{
    Seek(distance, FILE_BEGIN);
}

void CFile::SeekFromCurrent(LONGLONG distance)
{
    Seek(distance, FILE_CURRENT);
}

void CFile::SeekFromEnd(LONGLONG distance)
{
    Seek(distance, FILE_END);
}

void CFile::GetLastWriteTime(FILETIME& time) const
{
    if (!m_h)
        throw my::CException(IDS_FAILED_GET_FILE_TIME, E_HANDLE, m_path);
    if (!::GetFileTime(m_h, nullptr, nullptr, &time))
        throw my::CException(IDS_FAILED_GET_FILE_TIME, LastErrorOrFail(), m_path);
}

void CFile::DigestSample(std::string& digest, ULONGLONG& size, size_t sampleLength, DigestSampleAt where)
{
    digest.clear();
    size = GetSize();
    if (size == 0)
        return;
    const ULONGLONG length = std::min<ULONGLONG>(size, sampleLength);
    ULONGLONG offset = 0;
    // A file shorter than the sample is taken whole from offset 0, wherever the sample was asked
    // for.
    if (length == sampleLength) {
        switch (where) {
        case DigestSampleAt::START:
            break;
        case DigestSampleAt::END:
            offset = size - length;
            break;
        case DigestSampleAt::MIDDLE:
            offset = (size - length) / 2;
            break;
        case DigestSampleAt::CURRENT: {
            // The position is not checked against the end: when fewer than sampleLength bytes
            // follow it, the test after the read reports ERROR_HANDLE_EOF.
            const HRESULT hr = ATL::CAtlFile::GetPosition(offset);
            if (FAILED(hr))
                throw my::CException(IDS_FAILED_SEEK_STREAM, hr, m_path);
            break;
        }
        }
    }

    // The start is rounded down and the end up. For the last 3,000 bytes of an 8,000-byte file
    // with alignment 4,096, offset is 5,000, the window runs from 4,096 to 8,192 and the sample
    // begins 904 bytes into it.
    const ULONGLONG alignment = ReadAlignment(m_h);
    const ULONGLONG windowStart = offset / alignment * alignment;
    const ULONGLONG windowEnd = (offset + length + alignment - 1) / alignment * alignment;
    const size_t windowSize = LongLongToSize(ULongLongToLongLong(windowEnd - windowStart));
    const auto window = AllocAligned(windowSize);
    SeekFromBegin(ULongLongToLongLong(windowStart));
    DWORD bytesRead = 0;
    HRESULT hr = ReadHr(window.get(), windowSize, bytesRead);
    const size_t skip = static_cast<size_t>(offset - windowStart);
    // The window may reach past the end of the file, so a short read is accepted when it covers
    // the sample; in the example above 3,904 bytes are read, exactly 904 + 3,000.
    if (SUCCEEDED(hr) && bytesRead < skip + length)
        hr = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    if (FAILED(hr))
        ThrowReadError(hr);
    ComputeMd5(digest, std::string(reinterpret_cast<const char*>(window.get()) + skip, static_cast<size_t>(length)));
}

}  // namespace qzr
