#include "shell/PersistFile.h"

#include "atl/AtlComPtr.h"
#include "foundation/ErrorGuard.h"

namespace {

const UINT kErrCast = 53675;
const UINT kErrWriteFile = 53906;
const UINT kErrReadFile = 53907;

ATL::CComPtr<IPersistFile> QueryPersistFile(IUnknown* object, const wchar_t* castText)
{
    ATL::CComPtr<IPersistFile> file;
    if (FAILED(object->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) || !file)
        ThrowErrorText(kErrCast, castText);
    return file;
}

}  // namespace

void SaveThroughPersistFile(IUnknown* object, const wchar_t* castText, const std::wstring& path)
{
    const HRESULT hr = QueryPersistFile(object, castText)->Save(path.c_str(), TRUE);
    if (FAILED(hr))
        ThrowErrorHr(kErrWriteFile, hr, path);
}

void LoadThroughPersistFile(IUnknown* object, const wchar_t* castText, const std::wstring& path)
{
    const HRESULT hr = QueryPersistFile(object, castText)->Load(path.c_str(), STGM_READ);
    if (FAILED(hr))
        ThrowErrorHr(kErrReadFile, hr, path);
}
