/*
 * Turns the child lists of a node into tree items, and opens the tree down to a given id list.
 * MergeChildren compares the sorted lists with the existing items and inserts or deletes only the
 * differences, so items that stay keep their state. UpdateChildren is the way in for finished
 * listings; SelectIDList is the way in for a selection that cannot wait for them. The latter puts
 * each missing child into its parent's lists with ChooseChild, shows it at once and leaves the
 * full listing to the pool, which is stopped before and planned again after.
 */
#include "app/ShellTreeView.h"
#include "resources/strings/app.h"

#include "app/TreeViewUtil.h"
#include "foundation/Exception.h"
#include "foundation/ResString.h"
#include "shell/ItemIDSort.h"
#include "shell/ShellFolder.h"
#include "shell/ShellPath.h"

#include <shellapi.h>

#include <algorithm>

namespace {

constexpr int kPlaceholderIcon = 3;

// Gives an index into the system image list, not an icon handle, so nothing has to be destroyed. A
// failed lookup gives -1.
int GetSystemIcon(const CItemIDListHandle& list, UINT extra)
{
    SHFILEINFOW info{};
    // SHGFI_PIDL makes the shell read the first argument as an id list, hence the cast to a string
    // pointer.
    if (!::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(list.Get()), 0, &info, sizeof(info),
                          SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON | extra))
        return -1;
    return info.iIcon;
}

// Gives a one-based overlay index, where 0 means none. A share wins over a link: a child with both
// attributes gets 1.
UINT GetOverlay(IShellFolder* folder, LPCITEMIDLIST child)
{
    // The mask goes in as the question and comes back as the answer; only these two attributes are
    // asked for.
    SFGAOF attributes = SFGAO_LINK | SFGAO_SHARE;
    if (FAILED(GetAttributesOfChild(folder, child, attributes)))
        return 0;
    if (attributes & SFGAO_SHARE)
        return 1;
    return (attributes & SFGAO_LINK) ? 2 : 0;
}

const std::wstring& GetLoadingText()
{
    // Loaded on the first call and kept, so every placeholder shares one string.
    static const CResString text(IDS_LOADING);
    return text;
}

HRESULT BindItemFolder(const CItemIDListHandle& list, ATL::CComPtr<IShellFolder>& folder)
{
    // CComPtr asserts in debug builds when the address of a non-null pointer is taken, as
    // IID_PPV_ARGS does below.
    folder.Release();
    ATL::CComPtr<IShellFolder> desktop;
    HRESULT hr = GetDesktopFolder(desktop);
    // An empty list means the desktop itself, which needs no bind. If the desktop could not be
    // had, folder stays null and hr tells why.
    if (FAILED(hr) || list.IsEmpty()) {
        folder = desktop;
        return hr;
    }
    hr = desktop->BindToObject(list, nullptr, IID_PPV_ARGS(&folder));
    // Success with a null folder becomes E_FAIL, so callers need to test only the result.
    return SUCCEEDED(hr) && !folder ? E_FAIL : hr;
}

}  // namespace

// On success the item's lParam holds node and the caller must give up its ownership; on null the
// caller still owns it.
HTREEITEM CShellTreeView::InsertNode(HTREEITEM parent, IShellFolder* folder, CShellTreeData* node, HTREEITEM after)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    TVITEMW& item = insert.item;
    item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    std::wstring text;
    // A placeholder has no id, so neither the folder nor the id may be used in this branch.
    if (node->Has(CShellTreeData::PLACEHOLDER)) {
        text = GetLoadingText();
        item.iImage = item.iSelectedImage = kPlaceholderIcon;
    } else {
        // The system's icon of a folder costs a look into the folder: it is
        // asked for when the item is first drawn (OnGetDispInfo), not for
        // every child of every expanded folder of a tree that may be hidden.
        item.iImage = item.iSelectedImage = I_IMAGECALLBACK;
        if (const UINT overlay = GetOverlay(folder, node->id)) {
            item.mask |= TVIF_STATE;
            item.state = INDEXTOOVERLAYMASK(overlay);
            item.stateMask = TVIS_OVERLAYMASK;
        }
        // A child whose name cannot be read gets no item at all.
        if (FAILED(GetDisplayNameOf(folder, node->id, SHGDN_INFOLDER, text)))
            return nullptr;
    }
    item.pszText = const_cast<LPWSTR>(text.c_str());
    item.lParam = reinterpret_cast<LPARAM>(node);
    item.cChildren = 0;
    // An unlisted folder counts as having children, so that it shows a button and can be opened.
    // Once listed, the lists decide: no folders and 3 files gives 1 with m_showFiles and 0
    // without.
    if (node->Has(CShellTreeData::FOLDER))
        item.cChildren = !node->Has(CShellTreeData::LISTED) || !node->folders.empty()
                         || (m_showFiles && !node->files.empty());
    return InsertItem(&insert);
}

// Answers the I_IMAGECALLBACK set by InsertNode. Only the images asked for in the mask are looked
// up, since each lookup may cost a visit to the folder.
LRESULT CShellTreeView::OnGetDispInfo(NMTVDISPINFOW* info)
{
    TVITEMW& item = info->item;
    if (!(item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)))
        return 0;
    CItemIDList list;
    GetItemIDList(item.hItem, list);
    if (item.mask & TVIF_IMAGE)
        item.iImage = GetSystemIcon(list, 0);
    if (item.mask & TVIF_SELECTEDIMAGE)
        item.iSelectedImage = GetSystemIcon(list, SHGFI_OPENICON);
    // Kept by the control: each icon is asked for once.
    item.mask |= TVIF_DI_SETITEM;
    return 0;
}

// Uses the same rule as InsertNode, so the two must change together. An item that is not a folder
// keeps the 0 from the initializer.
void CShellTreeView::SetChildCount(HTREEITEM item)
{
    const CShellTreeData* node = GetNode(item);
    if (!node)
        return;
    TVITEMW tvi{};
    tvi.mask = TVIF_HANDLE | TVIF_CHILDREN;
    tvi.hItem = item;
    if (node->Has(CShellTreeData::FOLDER))
        tvi.cChildren = !node->Has(CShellTreeData::LISTED) || !node->folders.empty()
                        || (m_showFiles && !node->files.empty());
    SetItem(&tvi);
    // FALSE asks for the whole row and not just the text, so the button is repainted as well.
    RECT rect{};
    if (GetItemRect(item, &rect, FALSE))
        InvalidateRect(&rect);
}

// Both sequences must be in CompareNodes order, as the walk compares only their current ends. An
// unlisted node gets a single placeholder and is marked for listing.
void CShellTreeView::MergeChildren(HTREEITEM item)
{
    CShellTreeData* node = GetNode(item);
    if (!node)
        return;
    std::vector<std::unique_ptr<CShellTreeData>> wanted;
    if (node->Has(CShellTreeData::LISTED)) {
        AppendNodes(wanted, node->folders, CShellTreeData::FOLDER);
        AppendNodes(wanted, node->files, 0);
    } else {
        node->flags |= CShellTreeData::LIST_REQUESTED;
        wanted.push_back(std::make_unique<CShellTreeData>());
        wanted.back()->flags = CShellTreeData::PLACEHOLDER;
    }
    CItemIDList list;
    GetItemIDList(item, list);
    ATL::CComPtr<IShellFolder> folder;
    // Comparing and naming children both need the folder; without it the existing items stay as
    // they are.
    if (FAILED(BindItemFolder(list, folder)))
        return;

    // Walks both sequences from the end. With wanted A, B, D and items A, C: D goes in after C; B
    // sorts before C, so C is deleted; B goes in after A; A matches and stays. The result is A, B,
    // D.
    HTREEITEM existing = GetLastChildItem(item);
    for (auto it = wanted.rbegin(); it != wanted.rend();) {
        const CShellTreeData* current = existing ? GetNode(existing) : nullptr;
        const int order = current ? CompareNodes(**it, *current, folder) : 1;
        if (current && (order == -1 || order == -2)) {
            const HTREEITEM previous = GetPrevSiblingItem(existing);
            DeleteItem(existing);
            existing = previous;
        } else if (order == 0) {
            // A match keeps the old item with its node, expansion and subtree; the new node is
            // freed with the vector.
            existing = GetPrevSiblingItem(existing);
            ++it;
        } else {
            // existing stays put after an insert, so the next, smaller node goes in between it and
            // this one. If the insert fails, the vector still owns the node and the walk goes on
            // without it.
            if (InsertNode(item, folder, it->get(), existing ? existing : TVI_FIRST))
                (void)it->release();
            ++it;
        }
    }
    // Whatever is left sorts before the first wanted node, so it is no longer in the folder. The
    // previous sibling is read first because the handle dies with the item.
    while (existing) {
        const HTREEITEM previous = GetPrevSiblingItem(existing);
        DeleteItem(existing);
        existing = previous;
    }
}

void CShellTreeView::UpdateChildren(HTREEITEM item, bool merge)
{
    // A collapsed item gets only its child count; its lists stay in the node.
    if (merge)
        MergeChildren(item);
    SetChildCount(item);
    InvalidateRect(nullptr, TRUE);
    CheckSelectedFileTime(item);
}

void CShellTreeView::CheckSelectedFileTime(HTREEITEM updated)
{
    const HTREEITEM selected = GetSelectedItem();
    // The selected item's time is read again only when the listing was of that item or of its
    // parent.
    if (!selected || (updated != selected && updated != GetParentItem(selected)))
        return;
    FILETIME time{};
    if (FAILED(GetItemFileTime(selected, time)) || ::CompareFileTime(&time, &m_selectedFileTime) == 0)
        return;
    // Stored before the listeners run, so that a listener that leads back here does not get the
    // same change twice.
    m_selectedFileTime = time;
    OnSelectionModified();
}

// Returns null when list is not at or below the root; the pool is planned again in that case too.
HTREEITEM CShellTreeView::SelectIDList(const CItemIDListHandle& list)
{
    m_thread->Stop();
    HTREEITEM item = nullptr;
    try {
        ScopedFlag selecting(m_selecting);
        item = ExpandToIDList(list);
        if (item) {
            SelectItem(item);
            EnsureVisible(item);
        }
    } catch (...) {
        // The pool was stopped above, so listings requested before the throw would otherwise wait
        // for some later plan.
        m_thread->Replan();
        InvalidateRect(nullptr, TRUE);
        throw;
    }
    m_thread->Replan();
    m_updater->UpdateWatchList();
    InvalidateRect(nullptr, TRUE);
    return item;
}

// Puts c into the node's lists where a listing would; true when it was missing.
bool CShellTreeView::ChooseChild(CShellTreeData& node, IShellFolder* folder, const CItemIDListHandle& folderList,
                                 const CItemIDList& c, bool last)
{
    // A child that is not the last is taken as a folder without asking, since the path goes on
    // through it.
    bool isFolder = true;
    if (m_showFiles && last && m_thread->HasListClient()) {
        // As a listing of this folder would classify it.
        auto task = m_thread->CreateTask(folderList, false);
        isFolder = m_thread->Classify(*task, folder, c) == SHELL_LIST_FOLDER;
    } else if (m_showFiles && last) {
        SFGAOF attributes = SFGAO_FOLDER;
        isFolder = SUCCEEDED(GetAttributesOfChild(folder, c, attributes)) && (attributes & SFGAO_FOLDER);
    }
    std::vector<CItemIDList>& ids = isFolder ? node.folders : node.files;
    // Needs lists sorted by the same order; CreateTask asks for sorted listings, and the insert
    // below keeps them so.
    const auto at = std::lower_bound(ids.begin(), ids.end(), c, [folder](const CItemIDList& a, const CItemIDList& b) {
        return CompareItemIDsOrdered(folder, a, b) < 0;
    });
    // lower_bound gives only the place where c belongs; this comparison tells whether c is already
    // there.
    if (at != ids.end() && CompareItemIDs(folder, *at, c) == 0)
        return false;
    ids.insert(at, c);
    // LISTED makes MergeChildren show the lists as they are instead of a placeholder, and
    // LIST_REQUESTED has the pool fetch the rest. An unlisted folder thus first shows only c, then
    // all its children.
    node.flags |= CShellTreeData::LISTED | CShellTreeData::LIST_REQUESTED;
    return true;
}

HTREEITEM CShellTreeView::FindChild(HTREEITEM parent, IShellFolder* folder, const CItemIDList& c) const
{
    for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSiblingItem(child)) {
        const CShellTreeData* node = GetNode(child);
        if (node && !node->Has(CShellTreeData::PLACEHOLDER) && CompareItemIDs(folder, node->id, c) == 0)
            return child;
    }
    return nullptr;
}

HTREEITEM CShellTreeView::ExpandToIDList(const CItemIDListHandle& list)
{
    if (!m_root)
        throw my::CException(IDS_SHELL_TREE_NO_ROOT);
    if (list.IsNull())
        return nullptr;
    // A null result means list is not below the root, an empty one means it is the root itself.
    const CItemIDList rel = list.GetRelative(m_root->id);
    if (rel.IsNull())
        return nullptr;
    HTREEITEM current = GetRootItem();
    if (rel.IsEmpty() || !current)
        return current;
    CItemIDList currentList;
    GetItemIDList(current, currentList);
    ATL::CComPtr<IShellFolder> folder;
    BindToFolderOrThrow(folder, currentList);
    // For a rest of X, Y, Z the turns choose X under the root, Y under X and Z under Y. In the
    // third turn last is true, so only Z may be a file.
    for (CItemIDListHandle rest(rel); !rest.IsEmpty(); rest = CItemIDListHandle(rest.NextItem())) {
        const CItemIDList c = rest.CloneFirstItem();
        const bool last = CItemIDListHandle(rest.NextItem()).IsEmpty();
        CShellTreeData& node = *GetNode(current);
        const bool inserted = ChooseChild(node, folder, currentList, c, last);
        // The full listing can add rows above the selection and push it out of view; Apply sees
        // this flag and has the selection scrolled back.
        if (node.Has(CShellTreeData::LIST_REQUESTED))
            node.flags |= CShellTreeData::SHOW_SELECTION;
        // An item that is already open is not expanded again here, so a child just added to its
        // lists has to be merged directly.
        if (!GetItemState(current, TVIS_EXPANDED))
            Expand(current, TVE_EXPAND);
        else if (inserted)
            MergeChildren(current);
        const HTREEITEM child = FindChild(current, folder, c);
        if (!child)
            throw my::CException(IDS_SHELL_TREE_CHILD_NOT_FOUND, GetDisplayPathSafe(currentList),
                                 GetChildDisplayNameSafe(folder, c));
        current = child;
        currentList = currentList.Combine(c);
        // The last child may be a file and is not entered, so it is never bound.
        if (!last) {
            ATL::CComPtr<IShellFolder> next;
            const HRESULT hr = folder->BindToObject(c, nullptr, IID_PPV_ARGS(&next));
            if (FAILED(hr) || !next)
                throw my::CException(IDS_FAILED_BIND_SHELL_FOLDER_OBJECT, FAILED(hr) ? hr : E_FAIL);
            folder = next;
        }
    }
    return current;
}
