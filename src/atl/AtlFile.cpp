/*
 * Owns a Win32 file handle and turns the outcome of each call on it into an HRESULT. Ownership
 * changes hands in Attach, Close and Detach; opening, moving and destruction are built on these. A
 * null handle means that no file is held.
 */
#include "atl/AtlFile.h"

#include <utility>

namespace ATL {

namespace {

HRESULT LastError() noexcept
{
    // Has to run before another API call can replace the thread's error. HRESULT_FROM_WIN32(0)
    // would be S_OK, hence E_FAIL for 0.
    const DWORD error = ::GetLastError();
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

}  // namespace

CAtlFile::CAtlFile(CAtlFile&& other) noexcept : m_h(other.Detach()) {}

CAtlFile& CAtlFile::operator=(CAtlFile&& other) noexcept
{
    if (this != &other)
        Attach(other.Detach());
    return *this;
}

CAtlFile::~CAtlFile()
{
    Close();
}

HRESULT CAtlFile::Create(const wchar_t* fileName, DWORD desiredAccess, DWORD shareMode, DWORD creationDisposition,
                         DWORD flagsAndAttributes, SECURITY_ATTRIBUTES* security, HANDLE templateFile) noexcept
{
    const HANDLE file = ::CreateFileW(fileName, desiredAccess, shareMode, security, creationDisposition,
                                      flagsAndAttributes, templateFile);
    // CreateFileW signals failure with this value, not null. Returning here leaves a file that was
    // already held open and attached.
    if (file == INVALID_HANDLE_VALUE)
        return LastError();
    Attach(file);
    return S_OK;
}

void CAtlFile::Close() noexcept
{
    if (m_h) {
        ::CloseHandle(m_h);
        // Cleared so that a second Close, or the destructor after it, does not close the handle
        // again.
        m_h = nullptr;
    }
}

void CAtlFile::Attach(HANDLE file) noexcept
{
    Close();
    m_h = file;
}

HANDLE CAtlFile::Detach() noexcept
{
    return std::exchange(m_h, nullptr);
}

HRESULT CAtlFile::Read(void* buffer, DWORD size) noexcept
{
    DWORD bytesRead = 0;
    const HRESULT hr = Read(buffer, size, bytesRead);
    if (FAILED(hr))
        return hr;
    // ReadFile succeeds when the file ends early: asking for 16 bytes with 10 left gives the
    // end-of-file error, with those 10 already in buffer.
    return bytesRead == size ? S_OK : HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
}

HRESULT CAtlFile::Read(void* buffer, DWORD size, DWORD& bytesRead) noexcept
{
    bytesRead = 0;
    return ::ReadFile(m_h, buffer, size, &bytesRead, nullptr) ? S_OK : LastError();
}

HRESULT CAtlFile::Write(const void* buffer, DWORD size, DWORD* bytesWritten) noexcept
{
    DWORD written = 0;
    const BOOL ok = ::WriteFile(m_h, buffer, size, &written, nullptr);
    if (bytesWritten)
        *bytesWritten = written;
    return ok ? S_OK : LastError();
}

HRESULT CAtlFile::Seek(LONGLONG offset, DWORD from) noexcept
{
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    return ::SetFilePointerEx(m_h, distance, nullptr, from) ? S_OK : LastError();
}

HRESULT CAtlFile::GetPosition(ULONGLONG& position) const noexcept
{
    LARGE_INTEGER now{};
    // Moving by 0 from the current position only reports where the pointer stands.
    if (!::SetFilePointerEx(m_h, LARGE_INTEGER{}, &now, FILE_CURRENT))
        return LastError();
    position = static_cast<ULONGLONG>(now.QuadPart);
    return S_OK;
}

HRESULT CAtlFile::GetSize(ULONGLONG& size) const noexcept
{
    LARGE_INTEGER length{};
    if (!::GetFileSizeEx(m_h, &length))
        return LastError();
    size = static_cast<ULONGLONG>(length.QuadPart);
    return S_OK;
}

}  // namespace ATL
