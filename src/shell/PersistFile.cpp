#include "shell/PersistFile.h"

#include "atl/AtlComPtr.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "foundation/LastError.h"
#include "foundation/TempFileWrite.h"
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A saved shortcut is a few hundred bytes; more is read of none.
constexpr DWORD kMostCheckedBytes = 1 << 20;

ATL::CComPtr<IPersistFile> QueryPersistFile(IUnknown* object, const wchar_t* castText)
{
    ATL::CComPtr<IPersistFile> file;
    if (FAILED(object->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) || !file)
        ThrowErrorText(IDS_FAILED_CAST_SHELL_OBJECT, castText);
    return file;
}

// Whether the file the platform saved is whole: not empty, holding the text
// it must, and flushed to the disk. A platform writer reports a full disk's
// short write as success, so an empty or cut file is taken as a full disk.
HRESULT CheckSavedFile(const std::wstring& path, const std::string& mustHold)
{
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastErrorOrFail();
    HRESULT hr = S_OK;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size))
        hr = LastErrorOrFail();
    else if (size.QuadPart == 0)
        hr = HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    if (SUCCEEDED(hr) && !mustHold.empty()) {
        std::vector<char> bytes(static_cast<size_t>(std::min<LONGLONG>(size.QuadPart, kMostCheckedBytes)));
        DWORD read = 0;
        if (!::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
            hr = LastErrorOrFail();
        else if (std::string(bytes.data(), read).find(mustHold) == std::string::npos)
            hr = HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    }
    if (SUCCEEDED(hr) && !::FlushFileBuffers(file))
        hr = LastErrorOrFail();
    ::CloseHandle(file);
    return hr;
}

}  // namespace

void SaveThroughPersistFile(IUnknown* object, const wchar_t* castText, const std::wstring& path,
                            const std::string& mustHold)
{
    const ATL::CComPtr<IPersistFile> file = QueryPersistFile(object, castText);
    const HRESULT hr = ReplaceThroughTempFile(path, [&](const std::wstring& temp) {
        const HRESULT saved = file->Save(temp.c_str(), FALSE);
        return FAILED(saved) ? saved : CheckSavedFile(temp, mustHold);
    });
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_WRITE_FILE, hr, path);
}

void LoadThroughPersistFile(IUnknown* object, const wchar_t* castText, const std::wstring& path)
{
    const HRESULT hr = QueryPersistFile(object, castText)->Load(path.c_str(), STGM_READ);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_READ_FILE, hr, path);
}
