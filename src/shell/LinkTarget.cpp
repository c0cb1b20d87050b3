#include "shell/LinkTarget.h"

#include "atl/AtlComPtr.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "resources/strings/shell.h"
#include "shell/ItemIDList.h"
#include "shell/ShellFolder.h"
#include "shell/ShellLink.h"

#include <shlwapi.h>

#include <algorithm>

namespace {

constexpr size_t kMaxLinkChain = 16;

const wchar_t kFullWidthLnk[] = L".\xFF2C\xFF2E\xFF2B";

// The links being followed on this thread, outermost first; owned by the
// outermost guard. A plain pointer: a thread-local object with a destructor
// is destroyed at thread exit after the runtime has already freed its
// storage, which corrupted the heap whenever a thread that had followed a
// shortcut ended (the folder tree's worker ends each time its queue drains).
thread_local std::vector<std::wstring>* t_linkChain = nullptr;

// The in-folder display name of the list's last item.
std::wstring LastItemName(const CItemIDListHandle& list)
{
    ATL::CComPtr<IShellFolder> parent;
    LPCITEMIDLIST last = nullptr;
    HRESULT hr = BindToParent(list, parent, &last);
    std::wstring name;
    if (SUCCEEDED(hr))
        hr = GetDisplayNameOf(parent, last, SHGDN_INFOLDER, name);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_GET_FOLDER_ITEM_NAME, hr);
    return name;
}

// Walks from a place without a file-system path towards the root until a
// list with one is found, collecting the names passed.
std::wstring TargetOfVirtualPlace(CItemIDList list, std::vector<std::wstring>& names)
{
    for (;;) {
        if (list.IsEmpty() || list.IsSingleItem())
            return LastItemName(list);
        names.insert(names.begin(), LastItemName(list));
        list = list.CopyParent();
        std::wstring path;
        if (SUCCEEDED(GetPathFromIDList(list, path)))
            return path;
    }
}

// The last component, without its separator; the copy keeps the rest.
std::wstring PopLastComponent(std::wstring& copy)
{
    const size_t separator = copy.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        std::wstring whole;
        whole.swap(copy);
        return whole;
    }
    std::wstring component = copy.substr(separator + 1);
    copy.resize(separator);
    return component;
}

// A network path below its share root: \\server\share\more.
bool IsBelowShareRoot(const std::wstring& copy)
{
    const size_t server = copy.find_first_of(L"\\/", 2);
    return server != std::wstring::npos && copy.find_first_of(L"\\/", server + 1) != std::wstring::npos;
}

}  // namespace

void ResolveLinkTarget(std::wstring& target, std::wstring& subPath, const std::wstring& linkPath,
                       const std::wstring& specialName, bool fixFullWidthExtension)
{
    target.clear();
    subPath.clear();
    ATL::CComPtr<IShellLinkW> link;
    LoadShellLink(link, linkPath);
    CItemIDList list;
    GetShellLinkIDList(link, list);
    std::vector<std::wstring> names;
    if (list.IsNull())
        target = GetShellLinkPath(link);
    else if (FAILED(GetPathFromIDList(list, target)))
        target = TargetOfVirtualPlace(std::move(list), names);
    NormalizeLinkTarget(target, specialName, fixFullWidthExtension);
    SplitAtExistingFile(target, names);
    for (const std::wstring& name : names) {
        if (!subPath.empty())
            subPath += L'/';
        subPath += name;
    }
}

void NormalizeLinkTarget(std::wstring& path, const std::wstring& specialName, bool fixFullWidthExtension)
{
    if (path.empty())
        return;
    const std::wstring fullWidth = kFullWidthLnk;
    if (fixFullWidthExtension && path.size() >= fullWidth.size() &&
        path.compare(path.size() - fullWidth.size(), fullWidth.size(), fullWidth) == 0)
        path.replace(path.size() - 3, 3, L"lnk");
    if (!specialName.empty() && EndsWithNoCase(path, L"\\" + specialName))
        path.resize(path.size() - specialName.size());
}

void SplitAtExistingFile(std::wstring& path, std::vector<std::wstring>& names)
{
    std::wstring copy = path;
    if (!copy.empty() && IsPathSeparator(copy.back()))
        copy.pop_back();
    const bool network = copy.size() >= 2 && IsPathSeparator(copy[0]) && IsPathSeparator(copy[1]);
    std::vector<std::wstring> removed;
    while (!copy.empty()) {
        if (network && !IsBelowShareRoot(copy))
            return;
        if (::PathIsDirectoryW(copy.c_str()))
            return;
        if (::PathFileExistsW(copy.c_str())) {
            names.insert(names.begin(), removed.rbegin(), removed.rend());
            path = copy;
            return;
        }
        // Every pass drops a separator at least, so the loop ends.
        std::wstring component = PopLastComponent(copy);
        if (!component.empty())
            removed.push_back(std::move(component));
    }
}

CLinkChainGuard::CLinkChainGuard(const std::wstring& linkPath)
{
    if (t_linkChain) {
        const std::vector<std::wstring>& chain = *t_linkChain;
        const bool looped = std::any_of(chain.begin(), chain.end(), [&linkPath](const std::wstring& held) {
            return IsSamePathNoCase(held, linkPath);
        });
        if (looped || chain.size() >= kMaxLinkChain)
            ThrowErrorHr(IDS_FAILED_RESOLVE_SHORTCUT, HRESULT_FROM_WIN32(ERROR_CANT_RESOLVE_FILENAME), linkPath);
        t_linkChain->push_back(linkPath);
        return;
    }
    m_chain = std::make_unique<std::vector<std::wstring>>(1, linkPath);
    t_linkChain = m_chain.get();
}

CLinkChainGuard::~CLinkChainGuard()
{
    t_linkChain->pop_back();
    if (m_chain)
        t_linkChain = nullptr;
}
