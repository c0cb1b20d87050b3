#include "foundation/TempFileWrite.h"

#include "foundation/ErrorGuard.h"
#include "foundation/LastError.h"

namespace {

constexpr UINT kErrWriteFile = 53906;

}  // namespace

HRESULT WriteThroughTempFile(const std::wstring& path,
                             const std::function<HRESULT(const std::wstring& temp)>& write)
{
    const std::wstring temp = path + L".tmp";
    HRESULT hr = E_FAIL;
    try {
        hr = write(temp);
    } catch (...) {
        ::DeleteFileW(temp.c_str());
        throw;
    }
    if (SUCCEEDED(hr) && !::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        hr = LastErrorOrFail();
    if (FAILED(hr))
        ::DeleteFileW(temp.c_str());
    return hr;
}

std::wstring GetKeptFileName(const std::wstring& path)
{
    return path + L".kept";
}

HRESULT KeepFileAside(const std::wstring& path)
{
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
        (::GetLastError() == ERROR_FILE_NOT_FOUND || ::GetLastError() == ERROR_PATH_NOT_FOUND))
        return S_FALSE;
    const std::wstring kept = GetKeptFileName(path);
    if (!::MoveFileExW(path.c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return LastErrorOrFail();
    return S_OK;
}

void KeepFileAsideOrThrow(const std::wstring& path)
{
    const HRESULT hr = KeepFileAside(path);
    if (FAILED(hr))
        ThrowErrorHr(kErrWriteFile, hr, GetKeptFileName(path));
}
