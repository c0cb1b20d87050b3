/*
 * Wraps the list-view control and its header in thin classes whose methods each pack their
 * arguments into one window message and cast the answer back. Both take the window handle from
 * their base class TBase and pass it to a private Send, which waits until the control has
 * answered. Items, columns and header items are named by zero-based index, and -1 commonly stands
 * for none or failure.
 */
#pragma once

#include "atl/AtlWindow.h"

#include <windows.h>
#include <commctrl.h>

namespace WTL {

// The list-view control: the LVM_ calls the settings lists make.
template <class TBase>
class CListViewCtrlT : public TBase
{
public:
    CListViewCtrlT(HWND window = nullptr) noexcept : TBase(window) {}
    static const wchar_t* GetWndClassName() noexcept { return WC_LISTVIEWW; }

    int GetItemCount() const noexcept { return static_cast<int>(Send(LVM_GETITEMCOUNT, 0, 0)); }
    // From start (-1: from the top) the next item with the LVNI_ flags; -1 when none.
    int GetNextItem(int start, UINT flags) const noexcept { return static_cast<int>(Send(LVM_GETNEXTITEM, start, MAKELPARAM(flags, 0))); }
    // Answers the index the item really got, or -1. In a sorted list it can differ from
    // item->iItem, so later calls should use the answer.
    int InsertItem(const LVITEMW* item) noexcept { return static_cast<int>(Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(const LVITEMW* item) noexcept { return static_cast<BOOL>(Send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    // The caller fills in mask, iItem and iSubItem first; they tell the control what to fetch. For
    // text, pszText and cchTextMax must describe a buffer too.
    BOOL GetItem(LVITEMW* item) const noexcept { return static_cast<BOOL>(Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    // Later items move down by one, so a loop that deletes several should run from the highest
    // index to the lowest.
    BOOL DeleteItem(int index) noexcept { return static_cast<BOOL>(Send(LVM_DELETEITEM, index, 0)); }
    BOOL DeleteAllItems() noexcept { return static_cast<BOOL>(Send(LVM_DELETEALLITEMS, 0, 0)); }
    // Index -1 sets the state on every item.
    BOOL SetItemState(int index, UINT state, UINT mask) noexcept
    {
        // mask picks the bits to change and state gives their new values: state 0 with mask
        // LVIS_SELECTED and index -1 clears the whole selection and leaves the focus alone.
        LVITEMW item{};
        item.state = state;
        item.stateMask = mask;
        return static_cast<BOOL>(Send(LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item)));
    }
    UINT GetItemState(int index, UINT mask) const noexcept { return static_cast<UINT>(Send(LVM_GETITEMSTATE, index, mask)); }
    int GetItemText(int index, int subItem, wchar_t* buffer, int size) const noexcept
    {
        // The item's index travels in wParam, so iItem stays 0. size counts the terminating null,
        // while the answer does not: "abc" needs a size of 4 and gives 3.
        LVITEMW item{};
        item.iSubItem = subItem;
        item.pszText = buffer;
        item.cchTextMax = size;
        return static_cast<int>(Send(LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item)));
    }
    int GetSelectedCount() const noexcept { return static_cast<int>(Send(LVM_GETSELECTEDCOUNT, 0, 0)); }
    BOOL EnsureVisible(int index, BOOL partialOk) noexcept { return static_cast<BOOL>(Send(LVM_ENSUREVISIBLE, index, partialOk)); }
    // The LVIR_ part of an item, in client coordinates.
    BOOL GetItemRect(int index, RECT* rect, UINT code) const noexcept
    {
        // The message reads the wanted part from rect->left before it overwrites the rectangle, so
        // rect is input as well as output.
        rect->left = static_cast<LONG>(code);
        return static_cast<BOOL>(Send(LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)));
    }

    int InsertColumn(int index, const LVCOLUMNW* column) noexcept
    {
        return static_cast<int>(Send(LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(column)));
    }
    int GetColumnWidth(int column) const noexcept { return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, column, 0)); }
    // LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER size it to its content.
    BOOL SetColumnWidth(int column, int width) noexcept { return static_cast<BOOL>(Send(LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0))); }
    HWND GetHeader() const noexcept { return reinterpret_cast<HWND>(Send(LVM_GETHEADER, 0, 0)); }

    DWORD GetExtendedListViewStyle() const noexcept { return static_cast<DWORD>(Send(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)); }
    // With a mask of 0 every extended style takes its bit of style.
    DWORD SetExtendedListViewStyle(DWORD style, DWORD mask = 0) noexcept
    {
        // The mask goes in wParam and the style in lParam, the reverse of this method's
        // parameters. A mask of LVS_EX_FULLROWSELECT with style 0 turns off just that style; the
        // answer is the previous set.
        return static_cast<DWORD>(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, mask, style));
    }
    int HitTest(LVHITTESTINFO* info) const noexcept { return static_cast<int>(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }

private:
    // An int index of -1 widens to a WPARAM with all bits set, which the control reads as -1
    // again.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const noexcept
    {
        return ::SendMessageW(this->m_hWnd, message, wParam, lParam);
    }
};

using CListViewCtrlW = CListViewCtrlT<ATL::CWindowW>;

// The header control of a list view: the HDM_ calls on its items.
template <class TBase>
class CHeaderCtrlT : public TBase
{
public:
    CHeaderCtrlT(HWND window = nullptr) noexcept : TBase(window) {}
    static const wchar_t* GetWndClassName() noexcept { return WC_HEADERW; }

    int GetItemCount() const noexcept { return static_cast<int>(Send(HDM_GETITEMCOUNT, 0, 0)); }
    // item->mask must name the wanted fields before the call; for text the caller supplies the
    // buffer as well.
    BOOL GetItem(int index, HDITEMW* item) const noexcept
    {
        return static_cast<BOOL>(Send(HDM_GETITEMW, index, reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int index, const HDITEMW* item) noexcept
    {
        return static_cast<BOOL>(Send(HDM_SETITEMW, index, reinterpret_cast<LPARAM>(item)));
    }
    BOOL GetItemRect(int index, RECT* rect) const noexcept
    {
        return static_cast<BOOL>(Send(HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)));
    }
    // The item under info->pt, with the HHT_ flags; -1 when none.
    int HitTest(HDHITTESTINFO* info) const noexcept { return static_cast<int>(Send(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }

private:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const noexcept
    {
        // The this-> is required: m_hWnd comes from a base that depends on TBase, where a plain
        // name would not be looked up.
        return ::SendMessageW(this->m_hWnd, message, wParam, lParam);
    }
};

using CHeaderCtrlW = CHeaderCtrlT<ATL::CWindowW>;

}  // namespace WTL
