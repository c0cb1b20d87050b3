/*
 * Turns disk change notifications into listing requests on the tree's nodes. UpdateWatchList
 * gathers the paths of the root, the expanded items and the selection, drops those that another
 * covers and gives the rest to the monitor. OnTimer lets a burst settle, then ApplyChanges reduces
 * it to distinct folder paths, finds the items showing them, flags their nodes and has the tree
 * replan. The lookups of one such pass share a CLookup that ends with it, because its item handles
 * hold only while the tree stays as it is.
 */
#include "app/ShellTreeViewUpdater.h"

#include "app/ShellTreeData.h"
#include "app/ShellTreeNodes.h"
#include "atl/AtlComPtr.h"
#include "foundation/Exception.h"
#include "foundation/Path.h"
#include "shell/ShellFolder.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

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
    // A matching prefix must also end at a separator: "C:\ab" is not below "C:\a", as path[4] is
    // 'b', but "C:\a\b" is. An ancestor such as "C:\" brings its own separator. The ancestor must
    // not be empty here, since back() needs a character.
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
    // "\\server\", "\\server\share" and "\\server\share\" pass. In "\\server\share\dir" the share
    // ends at index 14 of 18 characters, so it is an ordinary folder.
    return serverEnd + 1 == path.size() || shareEnd == std::wstring::npos || shareEnd + 1 == path.size();
}

void SortAndRemoveNestedPaths(std::vector<std::wstring>& paths)
{
    // An ancestor is a prefix of what lies below it and so sorts first; one forward pass against
    // the kept paths is enough.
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

void SortAndRemoveDuplicatePaths(std::vector<std::wstring>& paths)
{
    std::sort(paths.begin(), paths.end(), LessNoCase);
    // std::unique compares neighbours only, so it relies on the sort above ignoring case just as
    // EqualNoCase does.
    paths.erase(std::unique(paths.begin(), paths.end(), EqualNoCase), paths.end());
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
        // "C:\dir\a.txt" gives "C:\dir" and "C:\a.txt" gives "C:", the form without a trailing
        // backslash that GetItemPath keeps for comparison.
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

CShellTreeViewUpdater::CShellTreeViewUpdater(IShellTreeNodes* tree) : m_tree(tree) {}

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
    // Set before the monitor is asked, so GetWatchPaths tells what was wanted, even if SetFolders
    // throws.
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
    // The root passes whatever its state. Below it a collapsed, unselected item ends the walk, so
    // a selected item is reached only through expanded parents.
    if (!start && !m_tree->GetItemState(item, TVIS_EXPANDED) && item != m_tree->GetSelectedItem())
        return;
    const std::wstring path = GetItemPathOrEmpty(item);
    if (!path.empty())
        paths.push_back(path);
    // The monitor watches subtrees, so paths below a drive or share root would add nothing. An
    // empty path is no root, and the walk goes on below a virtual folder.
    if (IsWatchRootPath(path))
        return;
    for (HTREEITEM child = m_tree->GetChildItem(item); child; child = m_tree->GetNextSiblingItem(child))
        CollectWatchPaths(child, false, paths);
}

void CShellTreeViewUpdater::OnTimer(DWORD now)
{
    // While nothing has changed the mark moves with each tick, so the longest wait counts from the
    // last tick without changes.
    if (!m_monitor->HasChanges()) {
        m_quiet.SetLast(now);
        return;
    }
    // A steady stream of changes never becomes quiet; the longest wait makes sure it is still
    // applied.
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
    // A drive root's subtree brings every file written anywhere on it,
    // thousands of changes in a few folders during a build: looked up
    // change by change, they held the interface for seconds.
    SortAndRemoveDuplicatePaths(paths);
    bool marked = false;
    const HTREEITEM root = m_tree->GetRootItem();
    CLookup lookup;
    for (const std::wstring& path : paths) {
        std::vector<HTREEITEM> items;
        if (root)
            FindItemsByPath(root, path, items, lookup);
        for (HTREEITEM item : items) {
            if (CShellTreeData* node = m_tree->GetNode(item)) {
                node->flags |= CShellTreeData::LIST_REQUESTED;
                marked = true;
            }
        }
    }
    // During a selection the flags stay on the nodes, but no replan is started from here.
    if (marked && !m_tree->IsSelecting())
        m_tree->ReplanListings();
}

void CShellTreeViewUpdater::Stop()
{
    m_monitor->StopAndClear();
}

void CShellTreeViewUpdater::FindItemsByPath(HTREEITEM item, const std::wstring& path, std::vector<HTREEITEM>& items,
                                            CLookup& lookup) const
{
    const CLookup::CItemPath& own = GetItemPath(item, lookup);
    // Neither a virtual folder nor the desktop bounds its children by path: drives hang below
    // both. All their children are searched, and one folder may be found at several places in the
    // tree.
    if (own.desktop || own.path.empty()) {
        if (!own.path.empty() && EqualNoCase(own.path, path))
            items.push_back(item);
        for (HTREEITEM child = m_tree->GetChildItem(item); child; child = m_tree->GetNextSiblingItem(child))
            FindItemsByPath(child, path, items, lookup);
        return;
    }
    if (EqualNoCase(own.path, path)) {
        items.push_back(item);
    } else if (path.size() > own.path.size() && IsAtOrBelow(path, own.path)) {
        // With "C:" as its own path and "C:\Users\me" changed, the part from index 3, "Users\me",
        // is looked up below the item.
        if (const HTREEITEM found = FindChildByPath(item, path.substr(own.path.size() + 1), lookup))
            items.push_back(found);
    }
}

const CShellTreeViewUpdater::CLookup::CItemPath& CShellTreeViewUpdater::GetItemPath(HTREEITEM item,
                                                                                    CLookup& lookup) const
{
    const auto known = lookup.items.find(item);
    if (known != lookup.items.end())
        return known->second;
    CLookup::CItemPath own{GetItemPathOrEmpty(item)};
    if (!own.path.empty() && own.path.back() == L'\\')
        own.path.pop_back();
    CItemIDList list;
    m_tree->GetItemIDList(item, list);
    own.desktop = list.IsEmpty();
    // The returned reference stays valid while later lookups add entries, because std::map does
    // not move its elements.
    return lookup.items.emplace(item, std::move(own)).first->second;
}

HTREEITEM CShellTreeViewUpdater::FindChildByPath(HTREEITEM item, const std::wstring& relative, CLookup& lookup) const
{
    std::wstring rest = relative;
    while (item && !rest.empty()) {
        std::wstring next;
        const std::wstring element = SplitFirstPathElement(rest, next);
        std::wstring key = element;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
        auto known = lookup.children.find({item, key});
        // A miss is stored as a null handle too, so many changes below a folder the tree does not
        // hold cost one search. The key is moved away here, hence the separate element for the
        // search.
        if (known == lookup.children.end())
            known = lookup.children.emplace(std::make_pair(item, std::move(key)), FindChildNamed(item, element)).first;
        // A null handle ends the loop: once one element is missing, nothing deeper can be in the
        // tree.
        item = known->second;
        rest = std::move(next);
    }
    return item;
}

HTREEITEM CShellTreeViewUpdater::FindChildNamed(HTREEITEM item, const std::wstring& name) const
{
    CItemIDList list;
    m_tree->GetItemIDList(item, list);
    ATL::CComPtr<IShellFolder> folder;
    if (FAILED(list.IsEmpty() ? GetDesktopFolder(folder) : BindToFolder(list, folder)) || !folder)
        return nullptr;
    for (HTREEITEM child = m_tree->GetChildItem(item); child; child = m_tree->GetNextSiblingItem(child)) {
        const CShellTreeData* node = m_tree->GetNode(child);
        std::wstring childName;
        // The parsing name within the folder is compared because the name shown to the user may be
        // localized or lack its extension, while the monitor reports names on disk.
        if (node && !node->Has(CShellTreeData::PLACEHOLDER)
            && SUCCEEDED(GetDisplayNameOf(folder, node->id, SHGDN_FORPARSING | SHGDN_INFOLDER, childName))
            && EqualNoCase(childName, name))
            return child;
    }
    return nullptr;
}
