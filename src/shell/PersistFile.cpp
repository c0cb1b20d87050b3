#include "shell/PersistFile.h"

#include "atl/AtlComPtr.h"
#include "foundation/ErrorGuard.h"
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"

namespace {

ATL::CComPtr<IPersistFile> QueryPersistFile(IUnknown* object, const wchar_t* castText)
{
    ATL::CComPtr<IPersistFile> file;
    if (FAILED(object->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) || !file)
        ThrowErrorText(IDS_FAILED_CAST_SHELL_OBJECT, castText);
    return file;
}

}  // namespace

void SaveThroughPersistFile(IUnknown* object, const wchar_t* castText, const std::wstring& path)
{
    const HRESULT hr = QueryPersistFile(object, castText)->Save(path.c_str(), TRUE);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_WRITE_FILE, hr, path);
}

void LoadThroughPersistFile(IUnknown* object, const wchar_t* castText, const std::wstring& path)
{
    const HRESULT hr = QueryPersistFile(object, castText)->Load(path.c_str(), STGM_READ);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_READ_FILE, hr, path);
}
