#include "shell/ShellFolder.h"

#include "foundation/ErrorGuard.h"
#include "shell/LocationParser.h"

// Binding a folder whose path is long parses its short form, and that parse
// binds folders: the two call each other, so the binding sits in a file
// above both rather than in the folder helpers the parser uses.

namespace {

// The shell under Wine lists nothing in a folder whose path has MAX_PATH
// characters or more (its own buffers cut the path): the folder of the
// short form stands in, whose children keep their long names. The folder
// stays as bound when the short form cannot be had.
void BindShortFormInstead(IShellFolder* desktop, const CItemIDListHandle& list, ATL::CComPtr<IShellFolder>& folder)
{
    std::wstring path;
    if (!MayNameLongPath(list) || FAILED(GetPathFromIDList(list, path)) || path.size() < MAX_PATH)
        return;
    CSimpleErr err;
    CItemIDList shortForm;
    InvokeCapturingError(err, [&] { shortForm = ParseShortFormOfPath(path); });
    ATL::CComPtr<IShellFolder> standIn;
    if (err.m_id == 0 &&
        SUCCEEDED(desktop->BindToObject(shortForm, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&standIn))))
        folder = standIn;
}

}  // namespace

HRESULT BindToFolder(const CItemIDListHandle& list, ATL::CComPtr<IShellFolder>& folder)
{
    folder.Release();
    ATL::CComPtr<IShellFolder> desktop;
    HRESULT hr = GetDesktopFolder(desktop);
    if (FAILED(hr))
        return hr;
    if (list.IsNull() || list.IsEmpty()) {
        folder = desktop;
        return S_OK;
    }
    hr = desktop->BindToObject(list, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
    if (SUCCEEDED(hr))
        BindShortFormInstead(desktop, list, folder);
    return hr;
}
