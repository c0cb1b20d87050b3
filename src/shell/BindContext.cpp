/*
 * Builds bind contexts that carry extra parameters into shell name parsing and folder enumeration.
 * A parse puts find data into a small COM object, registers that in a new context and passes the
 * context to the folder's ParseDisplayName. The find data comes from the caller, is made up for a
 * name that need not exist, or is read from the disk. The child list is emptied before each parse,
 * so a failure leaves no earlier item in it.
 */
#include "shell/BindContext.h"

#include <algorithm>

namespace {

// Creates the object and hands out its one counted reference.
template <class TObject, class TInterface>
HRESULT CreateObject(ATL::CComPtr<TInterface>& out)
{
    ATL::CComObject<TObject>* object = nullptr;
    const HRESULT hr = ATL::CComObject<TObject>::CreateInstance(&object);
    if (FAILED(hr))
        return hr;
    // CreateInstance leaves the reference count at zero; this assignment adds the first reference,
    // so releasing out destroys an object nobody else holds.
    out = static_cast<TInterface*>(object);
    return S_OK;
}

}  // namespace

STDMETHODIMP CFileSystemBindDataObj::SetFindData(const WIN32_FIND_DATAW* findData)
{
    if (!findData)
        return E_POINTER;
    m_findData = *findData;
    return S_OK;
}

STDMETHODIMP CFileSystemBindDataObj::GetFindData(WIN32_FIND_DATAW* findData)
{
    if (!findData)
        return E_POINTER;
    *findData = m_findData;
    return S_OK;
}

STDMETHODIMP CObjectWithFolderEnumModeObj::SetMode(FOLDER_ENUM_MODE mode)
{
    m_mode = mode;
    return S_OK;
}

STDMETHODIMP CObjectWithFolderEnumModeObj::GetMode(FOLDER_ENUM_MODE* mode)
{
    if (!mode)
        return E_POINTER;
    *mode = m_mode;
    return S_OK;
}

WIN32_FIND_DATAW MakeMissingItemFindData(const std::wstring& name, bool isFolder)
{
    WIN32_FIND_DATAW findData{};
    findData.dwFileAttributes = isFolder ? (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_NORMAL) : FILE_ATTRIBUTE_NORMAL;
    SYSTEMTIME now;
    ::GetSystemTime(&now);
    FILETIME stamp{};
    ::SystemTimeToFileTime(&now, &stamp);
    findData.ftCreationTime = findData.ftLastAccessTime = findData.ftLastWriteTime = stamp;
    // The last element of the zeroed array is never written, so even a cut name stays terminated.
    const size_t length = std::min<size_t>(name.size(), MAX_PATH - 1);
    std::copy_n(name.begin(), length, findData.cFileName);
    return findData;
}

HRESULT ParseWithFindData(IShellFolder* folder, const std::wstring& name, CItemIDList& child, bool isFolder)
{
    const WIN32_FIND_DATAW findData = MakeMissingItemFindData(name, isFolder);
    return ParseWithFindData(folder, name, child, &findData);
}

HRESULT ParseWithFindData(IShellFolder* folder, const std::wstring& name, CItemIDList& child,
                          const WIN32_FIND_DATAW* findData)
{
    child.Free();
    if (!folder)
        return E_HANDLE;
    ATL::CComPtr<IFileSystemBindData> bindData;
    if (FAILED(CreateObject<CFileSystemBindDataObj>(bindData)))
        return E_FAIL;
    // Without find data the object keeps its zeroed record and is registered all the same.
    HRESULT hr = findData ? bindData->SetFindData(findData) : S_OK;
    ATL::CComPtr<IBindCtx> context;
    if (SUCCEEDED(hr))
        hr = ::CreateBindCtx(0, &context);
    // The context takes its own reference to the object, which therefore lives as long as the
    // registration does.
    if (SUCCEEDED(hr))
        hr = context->RegisterObjectParam(const_cast<LPOLESTR>(STR_FILE_SYS_BIND_DATA), bindData);
    if (FAILED(hr))
        return hr;
    LPITEMIDLIST parsed = nullptr;
    hr = folder->ParseDisplayName(nullptr, context, const_cast<LPWSTR>(name.c_str()), nullptr, &parsed, nullptr);
    // Attached before the result is checked, so that a list handed out along with an error is
    // released by the Free below.
    child.Attach(parsed);
    if (FAILED(hr))
        child.Free();
    return hr;
}

HRESULT ParseExistingWithFindData(IShellFolder* folder, const std::wstring& name, const std::wstring& path,
                                  CItemIDList& child)
{
    child.Free();
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A name of 260 characters would fill cFileName and leave no room for the terminator, so 259
    // is the longest accepted. S_FALSE passes SUCCEEDED although child is empty; callers have to
    // tell it from S_OK.
    if (name.empty() || name.size() >= MAX_PATH || !::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return S_FALSE;
    WIN32_FIND_DATAW findData{};
    findData.dwFileAttributes = data.dwFileAttributes;
    findData.ftCreationTime = data.ftCreationTime;
    findData.ftLastAccessTime = data.ftLastAccessTime;
    findData.ftLastWriteTime = data.ftLastWriteTime;
    findData.nFileSizeHigh = data.nFileSizeHigh;
    findData.nFileSizeLow = data.nFileSizeLow;
    std::copy(name.begin(), name.end(), findData.cFileName);
    return ParseWithFindData(folder, name, child, &findData);
}

HRESULT CreateFolderEnumModeBindCtx(ATL::CComPtr<IBindCtx>& context)
{
    HRESULT hr = ::CreateBindCtx(0, &context);
    if (FAILED(hr))
        return hr;
    ATL::CComPtr<IObjectWithFolderEnumMode> mode;
    hr = CreateObject<CObjectWithFolderEnumModeObj>(mode);
    // The object starts with FEM_VIEWRESULT, so the navigation mode is set before the context can
    // hand it out.
    if (SUCCEEDED(hr))
        hr = mode->SetMode(FEM_NAVIGATION);
    if (SUCCEEDED(hr))
        hr = context->RegisterObjectParam(const_cast<LPOLESTR>(STR_BIND_FOLDER_ENUM_MODE), mode);
    return hr;
}
