/*
 * Renames a shell item through the label edit of the control. The begin handler refuses what the
 * shell cannot rename and puts the editing name in the edit box; the end handler passes the new
 * text to the parent folder, stores the id it returns and sorts the siblings again. In both,
 * m_editing is set before OnInputStateChanged is called.
 */
#include "app/ShellTreeView.h"

#include "shell/ShellFolder.h"

#include <string>

namespace {

constexpr SHGDNF kEditingName = SHGDN_INFOLDER | SHGDN_FOREDITING;

// The item's parent folder and its one-level id; false when it cannot be bound.
bool BindItemParent(const CShellTreeView& tree, HTREEITEM item, ATL::CComPtr<IShellFolder>& parent,
                    CItemIDList& child)
{
    CItemIDList list;
    tree.GetItemIDList(item, list);
    LPCITEMIDLIST last = nullptr;
    if (FAILED(BindToParent(list, parent, &last)) || !parent || !last)
        return false;
    // last belongs to list, which ends with this function, so the id is cloned.
    child = CItemIDList(::ILClone(last));
    return !child.IsNull();
}

}  // namespace

LRESULT CShellTreeView::OnBeginLabelEdit(NMTVDISPINFOW* info)
{
    // TRUE cancels the edit, as in the other early returns here.
    if (!m_editByMessage && !m_allowLabelEdit)
        return TRUE;
    ATL::CComPtr<IShellFolder> parent;
    CItemIDList child;
    if (!BindItemParent(*this, info->item.hItem, parent, child))
        return TRUE;
    SFGAOF attributes = SFGAO_CANRENAME;
    std::wstring name;
    if (FAILED(GetAttributesOfChild(parent, child, attributes)) || !(attributes & SFGAO_CANRENAME)
        || FAILED(GetDisplayNameOf(parent, child, kEditingName, name)))
        return TRUE;
    if (const HWND edit = GetEditControl()) {
        // One extra character holds the terminator: for a text of 5 the buffer is 6, and the
        // resize below brings it back to 5.
        std::wstring shown(static_cast<size_t>(::GetWindowTextLengthW(edit)) + 1, L'\0');
        shown.resize(static_cast<size_t>(::GetWindowTextW(edit, shown.data(), static_cast<int>(shown.size()))));
        if (shown != name)
            ::SetWindowTextW(edit, name.c_str());
    }
    m_editing = true;
    OnInputStateChanged();
    return FALSE;
}

LRESULT CShellTreeView::OnEndLabelEdit(NMTVDISPINFOW* info)
{
    m_editing = false;
    OnInputStateChanged();
    // The text is null when the user cancelled the edit.
    if (!info->item.pszText)
        return FALSE;
    ATL::CComPtr<IShellFolder> parent;
    CItemIDList child;
    if (!BindItemParent(*this, info->item.hItem, parent, child))
        return FALSE;
    LPITEMIDLIST renamed = nullptr;
    const HRESULT hr = parent->SetNameOf(nullptr, child, info->item.pszText, kEditingName, &renamed);
    if (FAILED(hr) || !renamed) {
        if (renamed)
            ::CoTaskMemFree(renamed);
        return FALSE;
    }
    CShellTreeData* node = GetNode(info->item.hItem);
    // The node takes over the returned id; without a node it has to be freed here.
    if (node)
        node->id = CItemIDList(renamed);
    else
        ::CoTaskMemFree(renamed);
    TVSORTCB sort{};
    sort.hParent = GetParentItem(info->item.hItem);
    sort.lParam = reinterpret_cast<LPARAM>(parent.p);
    // Compares nodes and not labels, so the order is right although the control takes the new
    // label only after TRUE is returned.
    sort.lpfnCompare = [](LPARAM a, LPARAM b, LPARAM folder) -> int {
        return CompareNodes(*reinterpret_cast<CShellTreeData*>(a), *reinterpret_cast<CShellTreeData*>(b),
                            reinterpret_cast<IShellFolder*>(folder));
    };
    SortChildrenCB(&sort);
    OnItemRenamed(info);
    return TRUE;
}
