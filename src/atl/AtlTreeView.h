/*
 * Turns typed calls into tree-view messages for the window handle kept in the base class. The
 * wrapper adds no state of its own: items, selection and image lists live in the control, and
 * results come straight from its replies. Navigation goes through GetNextItem, while state changes
 * and data reads fill a TVITEMW and pass it to SetItem or GetItem. The messages are sent
 * synchronously, so structures on the caller's stack are enough.
 */
#pragma once

#include "atl/AtlWindow.h"

#include <windows.h>
#include <commctrl.h>

namespace WTL {

// The tree-view control: the TVM_ calls the shell folder tree makes.
template <class TBase>
class CTreeViewCtrlT : public TBase
{
public:
    CTreeViewCtrlT(HWND window = nullptr) noexcept : TBase(window) {}
    static const wchar_t* GetWndClassName() noexcept { return WC_TREEVIEWW; }

    // The code goes in wParam and selects the relation to item. Root, caret, drop highlight and
    // first visible do not depend on an item, so their wrappers pass null. Null comes back when
    // there is no such item.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const noexcept
    {
        return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM GetRootItem() const noexcept { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const noexcept { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const noexcept { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const noexcept { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const noexcept { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const noexcept { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const noexcept { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    HTREEITEM GetFirstVisibleItem() const noexcept { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const noexcept { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    // The last child, or null.
    HTREEITEM GetLastChildItem(HTREEITEM item) const noexcept
    {
        // Walks the whole sibling chain, so the cost grows with the number of children. For
        // children A, B, C, last becomes each in turn and stays C when the next sibling is null.
        HTREEITEM last = nullptr;
        for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
            last = child;
        return last;
    }

    BOOL GetItem(TVITEMW* item) const noexcept { return static_cast<BOOL>(Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(TVITEMW* item) noexcept { return static_cast<BOOL>(Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    // The reply is masked again so that callers can test the result directly without seeing state
    // bits they did not ask for.
    UINT GetItemState(HTREEITEM item, UINT mask) const noexcept
    {
        return static_cast<UINT>(Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask)) & mask;
    }
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask) noexcept
    {
        // Only bits in mask change: state 0 with mask TVIS_BOLD clears bold and leaves
        // TVIS_EXPANDED alone, while TVIS_BOLD in both sets it.
        TVITEMW tvi{};
        tvi.mask = TVIF_HANDLE | TVIF_STATE;
        tvi.hItem = item;
        tvi.state = state;
        tvi.stateMask = mask;
        return SetItem(&tvi);
    }
    LPARAM GetItemData(HTREEITEM item) const noexcept
    {
        TVITEMW tvi{};
        tvi.mask = TVIF_HANDLE | TVIF_PARAM;
        tvi.hItem = item;
        // A stored value of 0 and a failed read look the same to the caller.
        return GetItem(&tvi) ? tvi.lParam : 0;
    }
    // The message takes its item from the start of the rectangle buffer, so rect is input as well
    // as output: it must not be null, and its old contents are lost even when the call fails. On
    // FALSE it holds no usable rectangle.
    BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const noexcept
    {
        *reinterpret_cast<HTREEITEM*>(rect) = item;
        return static_cast<BOOL>(Send(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)));
    }

    HTREEITEM InsertItem(const TVINSERTSTRUCTW* insert) noexcept
    {
        return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert)));
    }
    BOOL DeleteItem(HTREEITEM item) noexcept { return static_cast<BOOL>(Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
    // TVI_ROOT stands for the invisible root, so deleting it empties the tree.
    BOOL DeleteAllItems() noexcept { return DeleteItem(TVI_ROOT); }
    BOOL Expand(HTREEITEM item, UINT action = TVE_EXPAND) noexcept
    {
        return static_cast<BOOL>(Send(TVM_EXPAND, action, reinterpret_cast<LPARAM>(item)));
    }
    BOOL SelectItem(HTREEITEM item) noexcept { return static_cast<BOOL>(Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item))); }
    // Shares its message with SelectItem, but TVGN_DROPHILITE moves only the drop highlight and
    // leaves the selection alone. Null removes the highlight.
    BOOL SelectDropTarget(HTREEITEM item) noexcept
    {
        return static_cast<BOOL>(Send(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item)));
    }
    BOOL EnsureVisible(HTREEITEM item) noexcept { return static_cast<BOOL>(Send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SortChildrenCB(const TVSORTCB* sort) noexcept
    {
        return static_cast<BOOL>(Send(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(sort)));
    }
    // The caller sets info->pt in client coordinates; the control fills in flags and hItem, and
    // the same item is returned, null when none was hit.
    HTREEITEM HitTest(TVHITTESTINFO* info) const noexcept
    {
        return reinterpret_cast<HTREEITEM>(Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    HWND GetEditControl() const noexcept { return reinterpret_cast<HWND>(Send(TVM_GETEDITCONTROL, 0, 0)); }
    HWND EditLabel(HTREEITEM item) noexcept { return reinterpret_cast<HWND>(Send(TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item))); }
    // Returns the list previously set for that kind. The tree view does not destroy its image
    // lists, so their lifetime stays with the caller.
    HIMAGELIST SetImageList(HIMAGELIST list, int kind = TVSIL_NORMAL) noexcept
    {
        return reinterpret_cast<HIMAGELIST>(Send(TVM_SETIMAGELIST, kind, reinterpret_cast<LPARAM>(list)));
    }

private:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const noexcept
    {
        return ::SendMessageW(this->m_hWnd, message, wParam, lParam);
    }
};

using CTreeViewCtrlW = CTreeViewCtrlT<ATL::CWindowW>;

}  // namespace WTL
