#include "app/ShellTreeViewUpdater.h"

#include "app/ShellTreeView.h"
#include "atl/AtlComPtr.h"
#include "foundation/Exception.h"
#include "foundation/Path.h"
#include "shell/ShellFolder.h"

#include <algorithm>
#include <cwchar>

namespace {

bool LessNoCase(const std::wstring& a, const std::wstring& b)
{
    return _wcsicmp(a.c_str(), b.c_str()) < 0;
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && _wcsicmp(a.c_str(), b.c_str()) == 0;
}

// path is ancestor itself or lies below it.
bool IsAtOrBelow(const std::wstring& path, const std::wstring& ancestor)
{
    if (path.size() < ancestor.size() || _wcsnicmp(path.c_str(), ancestor.c_str(), ancestor.size()) != 0)
        return false;
    return path.size() == ancestor.size() || ancestor.back() == L'\\' || path[ancestor.size()] == L'\\';
}

}  // namespace

bool IsWatchRootPath(const std::wstring& path)
{
    const size_t colon = path.find(L':');
    if (colon != std::wstring::npos && colon + 2 == path.size() && path[colon + 1] == L'\\')
        return true;
    if (path.size() < 5 || path.compare(0, 2, L"\\\\") != 0)
        return false;
    const size_t serverEnd = path.find(L'\\', 2);
    if (serverEnd == std::wstring::npos || serverEnd < 4)
        return false;
    const size_t shareEnd = path.find(L'\\', serverEnd + 1);
    return serverEnd + 1 == path.size() || shareEnd == std::wstring::npos || shareEnd + 1 == path.size();
}

void SortAndRemoveNestedPaths(std::vector<std::wstring>& paths)
{
    std::sort(paths.begin(), paths.end(), LessNoCase);
    std::vector<std::wstring> kept;
    for (std::wstring& path : paths) {
        const bool nested = std::any_of(kept.begin(), kept.end(),
                                        [&](const std::wstring& ancestor) { return IsAtOrBelow(path, ancestor); });
        if (!nested)
            kept.push_back(std::move(path));
    }
    paths.swap(kept);
}

std::wstring GetChangedFolder(DirectoryChangeType type, const std::wstring& fullPath)
{
    switch (type) {
    case DirectoryChangeType::ADDED:
    case DirectoryChangeType::REMOVED:
    case DirectoryChangeType::RENAMED: {
        const size_t separator = fullPath.find_last_of(L"/\\");
        if (separator == std::wstring::npos)
            return {};
        std::wstring folder = fullPath.substr(0, separator + 1);
        if (!folder.empty() && folder.back() == L'\\')
            folder.pop_back();
        return folder;
    }
    case DirectoryChangeType::MODIFIED:
        return fullPath;
    default:
        return {};
    }
}

CShellTreeViewUpdater::CShellTreeViewUpdater(CShellTreeView* tree) : m_tree(tree) {}

std::wstring CShellTreeViewUpdater::GetItemPathOrEmpty(HTREEITEM item) const
{
    std::wstring path;
    if (FAILED(m_tree->GetItemPath(item, path)))
        path.clear();
    return path;
}

void CShellTreeViewUpdater::UpdateWatchList()
{
    std::vector<std::wstring> paths;
    if (const HTREEITEM root = m_tree->GetRootItem())
        CollectWatchPaths(root, true, paths);
    SortAndRemoveNestedPaths(paths);
    m_watchPaths = paths;
    // A folder that cannot be watched is simply not watched.
    try {
        m_monitor->SetFolders(paths, kNotifyFilter, true);
        if (!m_monitor->IsRunning())
            m_monitor->Start();
    } catch (const my::CException&) {
    }
}

void CShellTreeViewUpdater::CollectWatchPaths(HTREEITEM item, bool start, std::vector<std::wstring>& paths) const
{
    if (!start && !m_tree->GetItemState(item, TVIS_EXPANDED) && item != m_tree->GetSelectedItem())
        return;
    const std::wstring path = GetItemPathOrEmpty(item);
    if (!path.empty())
        paths.push_back(path);
    if (IsWatchRootPath(path))
        return;
    for (HTREEITEM child = m_tree->GetChildItem(item); child; child = m_tree->GetNextSiblingItem(child))
        CollectWatchPaths(child, false, paths);
}

void CShellTreeViewUpdater::OnTimer(DWORD now)
{
    if (!m_monitor->HasChanges()) {
        m_quiet.SetLast(now);
        return;
    }
    if (m_quiet.IsDue(now) || m_monitor->IsQuiet(now)) {
        ApplyChanges();
        m_quiet.SetLast(now);
    }
}

void CShellTreeViewUpdater::ApplyChanges()
{
    std::vector<std::wstring> paths;
    for (const CDirectoryChangePtr& change : m_monitor->TakeChanges()) {
        for (size_t i = 0; i < change->m_names.size(); ++i) {
            std::wstring folder = GetChangedFolder(change->m_type, change->GetFullPath(i));
            if (!folder.empty())
                paths.push_back(std::move(folder));
        }
    }
    std::sort(paths.begin(), paths.end(), LessNoCase);
    paths.erase(std::unique(paths.begin(), paths.end(), EqualNoCase), paths.end());
    const HTREEITEM root = m_tree->GetRootItem();
    // Only a folder the tree holds can be marked. A watched drive root
    // reports changes anywhere below it, thousands a second on a busy disk,
    // and looking each one up costs shell calls on the interface thread.
    std::vector<std::wstring> held;
    if (root)
        CollectNodePaths(root, held);
    std::sort(held.begin(), held.end(), LessNoCase);
    std::erase_if(paths, [&](const std::wstring& path) {
        return !std::binary_search(held.begin(), held.end(), path, LessNoCase);
    });
    bool marked = false;
    for (const std::wstring& path : paths) {
        std::vector<HTREEITEM> items;
        if (root)
            FindItemsByPath(root, path, items);
        for (HTREEITEM item : items) {
            if (CShellTreeData* node = m_tree->GetNode(item)) {
                node->flags |= CShellTreeData::LIST_REQUESTED;
                marked = true;
            }
        }
    }
    if (marked && !m_tree->m_selecting)
        m_tree->GetThread().Replan();
}

// The paths of every item, as the changed folders name them: without a
// trailing separator.
void CShellTreeViewUpdater::CollectNodePaths(HTREEITEM item, std::vector<std::wstring>& paths) const
{
    std::wstring path = GetItemPathOrEmpty(item);
    if (!path.empty() && path.back() == L'\\')
        path.pop_back();
    if (!path.empty())
        paths.push_back(std::move(path));
    for (HTREEITEM child = m_tree->GetChildItem(item); child; child = m_tree->GetNextSiblingItem(child))
        CollectNodePaths(child, paths);
}

void CShellTreeViewUpdater::Stop()
{
    m_monitor->StopAndClear();
}

void CShellTreeViewUpdater::FindItemsByPath(HTREEITEM item, const std::wstring& path,
                                            std::vector<HTREEITEM>& items) const
{
    std::wstring own = GetItemPathOrEmpty(item);
    if (!own.empty() && own.back() == L'\\')
        own.pop_back();
    CItemIDList list;
    m_tree->GetItemIDList(item, list);
    if (list.IsEmpty() || own.empty()) {
        if (!own.empty() && EqualNoCase(own, path))
            items.push_back(item);
        for (HTREEITEM child = m_tree->GetChildItem(item); child; child = m_tree->GetNextSiblingItem(child))
            FindItemsByPath(child, path, items);
        return;
    }
    if (EqualNoCase(own, path)) {
        items.push_back(item);
    } else if (path.size() > own.size() && IsAtOrBelow(path, own)) {
        if (const HTREEITEM found = FindChildByPath(item, path.substr(own.size() + 1)))
            items.push_back(found);
    }
}

HTREEITEM CShellTreeViewUpdater::FindChildByPath(HTREEITEM item, const std::wstring& relative) const
{
    CItemIDList list;
    m_tree->GetItemIDList(item, list);
    ATL::CComPtr<IShellFolder> folder;
    if (relative.empty())
        return item;
    if (FAILED(list.IsEmpty() ? GetDesktopFolder(folder) : BindToFolder(list, folder)) || !folder)
        return nullptr;
    std::wstring rest;
    const std::wstring element = SplitFirstPathElement(relative, rest);
    for (HTREEITEM child = m_tree->GetChildItem(item); child; child = m_tree->GetNextSiblingItem(child)) {
        const CShellTreeData* node = m_tree->GetNode(child);
        std::wstring name;
        if (!node || node->Has(CShellTreeData::PLACEHOLDER)
            || FAILED(GetDisplayNameOf(folder, node->id, SHGDN_FORPARSING | SHGDN_INFOLDER, name))
            || !EqualNoCase(name, element))
            continue;
        return rest.empty() ? child : FindChildByPath(child, rest);
    }
    return nullptr;
}
