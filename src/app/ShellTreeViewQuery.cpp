/*
 * Translates between tree items, id lists, paths and file times without changing the tree. GetNode
 * is the base of it: GetItemIDList joins the ids from the root down to an item, and the path and
 * time queries build on that list. FindItem goes the other way and finds only items that already
 * exist, where ExpandToIDList would create them.
 */
#include "app/ShellTreeView.h"

#include "shell/ShellFolder.h"

// The pointer is borrowed from the item or from m_root and must not be deleted by the caller. A
// null or unknown item gives null.
CShellTreeData* CShellTreeView::GetNode(HTREEITEM item) const
{
    if (item == TVI_ROOT)
        return m_root.get();
    TVITEMW tvi{};
    tvi.mask = TVIF_HANDLE | TVIF_PARAM;
    tvi.hItem = item;
    if (!item || !GetItem(&tvi))
        return nullptr;
    return reinterpret_cast<CShellTreeData*>(tvi.lParam);
}

void CShellTreeView::GetItemIDList(HTREEITEM item, CItemIDList& list) const
{
    list.SetEmpty();
    if (item == TVI_ROOT || !item)
        return;
    std::vector<const CShellTreeData*> path;
    for (HTREEITEM at = item; at; at = GetParentItem(at)) {
        if (const CShellTreeData* node = GetNode(at))
            path.push_back(node);
    }
    // The ids were collected from the item upwards, so they are joined in reverse, starting with
    // the root's.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        list = list.Combine((*it)->id);
}

HRESULT CShellTreeView::GetItemPath(HTREEITEM item, std::wstring& path) const
{
    path.clear();
    CItemIDList list;
    GetItemIDList(item, list);
    const HRESULT hr = GetPathFromIDList(list, path);
    // An item without a file system path, such as a virtual folder, ends here.
    if (FAILED(hr) || path.empty()) {
        path.clear();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CShellTreeView::GetSelectedPath(std::wstring& path) const
{
    const HTREEITEM selected = GetSelectedItem();
    if (!selected) {
        path.clear();
        // S_FALSE passes SUCCEEDED, so callers must also look for an empty path.
        return S_FALSE;
    }
    return GetItemPath(selected, path);
}

HRESULT CShellTreeView::GetItemFileTime(HTREEITEM item, FILETIME& time) const
{
    time = FILETIME{};
    std::wstring path;
    HRESULT hr = GetItemPath(item, path);
    if (FAILED(hr))
        return hr;
    // FILE_FLAG_BACKUP_SEMANTICS is what allows CreateFileW to open a folder.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_NO_BUFFERING | FILE_FLAG_BACKUP_SEMANTICS,
                                      nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return HRESULT_FROM_WIN32(::GetLastError());
    // The error is read before CloseHandle, which could overwrite it.
    hr = ::GetFileTime(file, nullptr, nullptr, &time) ? S_OK : HRESULT_FROM_WIN32(::GetLastError());
    ::CloseHandle(file);
    return hr;
}

HTREEITEM CShellTreeView::FindItem(const CItemIDListHandle& list) const
{
    if (!m_root || list.IsNull())
        return nullptr;
    const CItemIDList rel = list.GetRelative(m_root->id);
    if (rel.IsNull())
        return nullptr;
    const HTREEITEM rootItem = GetRootItem();
    if (rel.IsEmpty())
        return rootItem;
    CItemIDListHandle rest(rel);
    // Searches siblings for the first id left in rest; on a match it drops that id and goes down.
    // For X, Y it finds X, then looks for Y among the children of X only, and gives null if Y has
    // no item there.
    for (HTREEITEM item = GetChildItem(rootItem); item;) {
        const CShellTreeData* node = GetNode(item);
        if (node && !node->Has(CShellTreeData::PLACEHOLDER) && node->id.IsSameItem(rest)) {
            rest = CItemIDListHandle(rest.NextItem());
            if (rest.IsEmpty())
                return item;
            item = GetChildItem(item);
        } else {
            item = GetNextSiblingItem(item);
        }
    }
    return nullptr;
}
