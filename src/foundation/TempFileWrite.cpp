#include "foundation/TempFileWrite.h"

#include "foundation/LastError.h"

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
