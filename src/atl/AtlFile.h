#pragma once

#include <windows.h>

namespace ATL {

// Owns a Win32 file handle and closes it on destruction. Every operation
// answers an HRESULT; none throws.
class CAtlFile
{
public:
    CAtlFile() noexcept = default;
    explicit CAtlFile(HANDLE file) noexcept : m_h(file) {}
    CAtlFile(CAtlFile&& other) noexcept;
    CAtlFile& operator=(CAtlFile&& other) noexcept;
    CAtlFile(const CAtlFile&) = delete;
    CAtlFile& operator=(const CAtlFile&) = delete;
    ~CAtlFile();

    operator HANDLE() const noexcept { return m_h; }

    HRESULT Create(const wchar_t* fileName, DWORD desiredAccess, DWORD shareMode, DWORD creationDisposition,
                   DWORD flagsAndAttributes = FILE_ATTRIBUTE_NORMAL, SECURITY_ATTRIBUTES* security = nullptr,
                   HANDLE templateFile = nullptr) noexcept;
    void Close() noexcept;
    void Attach(HANDLE file) noexcept;
    HANDLE Detach() noexcept;

    // Reads exactly the given count; fewer bytes give HRESULT_FROM_WIN32(ERROR_HANDLE_EOF).
    HRESULT Read(void* buffer, DWORD size) noexcept;
    HRESULT Read(void* buffer, DWORD size, DWORD& bytesRead) noexcept;
    HRESULT Write(const void* buffer, DWORD size, DWORD* bytesWritten = nullptr) noexcept;
    HRESULT Seek(LONGLONG offset, DWORD from = FILE_CURRENT) noexcept;
    HRESULT GetPosition(ULONGLONG& position) const noexcept;
    HRESULT GetSize(ULONGLONG& size) const noexcept;

    HANDLE m_h = nullptr;
};

}  // namespace ATL
