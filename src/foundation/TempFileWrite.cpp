/*
 * Replaces a file only once a whole new copy is on the disk, and moves a file aside under a second
 * name. Data passes from the caller through a lambda into WriteNewFile, which gets the temporary
 * name from ReplaceThroughTempFile; only its success leads to the rename. Failures travel as
 * HRESULT values and become exceptions in the OrThrow variants. The block writes go through one
 * replaceable function pointer that is shared without a lock.
 */
#include "foundation/TempFileWrite.h"

#include "foundation/ErrorGuard.h"
#include "foundation/LastError.h"
#include "resources/strings/shell.h"

namespace {

// Blocks of at most this many bytes: WriteFile takes a DWORD count.
constexpr size_t kMaxBlock = 1u << 20;

FileWriteFunction g_writeFile = &::WriteFile;

// Size 0 makes no write and succeeds, so data may then be null. For example, 2,500,000 bytes go
// out as two blocks of 1,048,576 and one of 402,848.
HRESULT WriteAll(HANDLE file, const BYTE* data, size_t size)
{
    while (size > 0) {
        const DWORD wanted = static_cast<DWORD>(size < kMaxBlock ? size : kMaxBlock);
        DWORD written = 0;
        if (!g_writeFile(file, data, wanted, &written, nullptr))
            return LastErrorOrFail();
        // A short write without an error is the full disk's answer.
        if (written != wanted)
            return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
        data += written;
        size -= written;
    }
    return S_OK;
}

HRESULT CheckSize(HANDLE file, size_t size)
{
    LARGE_INTEGER actual{};
    if (!::GetFileSizeEx(file, &actual))
        return LastErrorOrFail();
    return static_cast<ULONGLONG>(actual.QuadPart) == size ? S_OK : HRESULT_FROM_WIN32(ERROR_DISK_FULL);
}

HRESULT WriteNewFile(const std::wstring& path, const void* data, size_t size)
{
    // CREATE_ALWAYS truncates a leftover temporary file, and share mode 0 keeps others from
    // opening it until it is closed.
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastErrorOrFail();
    HRESULT hr = WriteAll(file, static_cast<const BYTE*>(data), size);
    // The first failure wins: each later step runs only while hr is a success. CloseHandle runs in
    // every case, and must come before the caller's rename because the handle was opened without
    // delete sharing.
    if (SUCCEEDED(hr) && !::FlushFileBuffers(file))
        hr = LastErrorOrFail();
    if (SUCCEEDED(hr))
        hr = CheckSize(file, size);
    if (!::CloseHandle(file) && SUCCEEDED(hr))
        hr = LastErrorOrFail();
    return hr;
}

}  // namespace

HRESULT WriteThroughTempFile(const std::wstring& path, const void* data, size_t size)
{
    return ReplaceThroughTempFile(path, [&](const std::wstring& temp) { return WriteNewFile(temp, data, size); });
}

HRESULT ReplaceThroughTempFile(const std::wstring& path, const std::function<HRESULT(const std::wstring& temp)>& write)
{
    const std::wstring temp = path + L".tmp";
    HRESULT hr = write(temp);
    if (SUCCEEDED(hr) && !::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        hr = LastErrorOrFail();
    // hr already holds the failure, so DeleteFileW may change the last error. Its own result is
    // ignored, since write may have failed before it made the file.
    if (FAILED(hr))
        ::DeleteFileW(temp.c_str());
    return hr;
}

void WriteThroughTempFileOrThrow(const std::wstring& path, const void* data, size_t size)
{
    const HRESULT hr = WriteThroughTempFile(path, data, size);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_WRITE_FILE, hr, path);
}

FileWriteFunction SetFileWriteFunction(FileWriteFunction function)
{
    const FileWriteFunction previous = g_writeFile;
    g_writeFile = function ? function : &::WriteFile;
    return previous;
}

std::wstring GetKeptFileName(const std::wstring& path)
{
    return path + L".kept";
}

bool FileHoldsBytes(const std::wstring& path)
{
    // A failed query counts as holding nothing. Both halves of the size matter: a file of exactly
    // 4 GiB has a low half of 0 and a high half of 1.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
           (data.nFileSizeHigh != 0 || data.nFileSizeLow != 0);
}

HRESULT KeepFileAside(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        // A directory is not taken for an empty file. It goes on to the move, as does a path whose
        // query failed for a reason other than absence, so the caller then gets the result of the
        // move itself.
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && data.nFileSizeHigh == 0 &&
            data.nFileSizeLow == 0)
            return S_FALSE;
    } else if (::GetLastError() == ERROR_FILE_NOT_FOUND || ::GetLastError() == ERROR_PATH_NOT_FOUND) {
        return S_FALSE;
    }
    const std::wstring kept = GetKeptFileName(path);
    if (!::MoveFileExW(path.c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return LastErrorOrFail();
    return S_OK;
}

void KeepFileAsideOrThrow(const std::wstring& path)
{
    const HRESULT hr = KeepFileAside(path);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_WRITE_FILE, hr, GetKeptFileName(path));
}
