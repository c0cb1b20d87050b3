#pragma once

#include "atl/AtlCtrls.h"
#include "atl/AtlListView.h"
#include "atl/AtlWin.h"
#include "foundation/ErrorGuard.h"
#include "foundation/EventListener.h"
#include "settings_dialog/ListViewFunctions.h"
#include "uikit/windows/InputKey.h"
#include "uikit/windows/WindowUtil.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class CAccels;
namespace fvt {
class CSearchTexts;
}

// The columns of the list of T records.
template <class T>
const CSimpleListColumn& GetListColumns();
// "Key" 100, "Function" 240, "Description" sharing the rest.
template <>
const CSimpleListColumn& GetListColumns<CAccels>();
// "Name" 180, "!" 32, "Pattern" sharing the rest.
template <>
const CSimpleListColumn& GetListColumns<fvt::CSearchTexts>();

// A column-width request: a listener that knows the width of the column writes it.
struct CColumnWidthRequest
{
    int column;
    int width = -1;
};

// A double click on a header: a listener that acts on it sets handled, and
// the header's own handling (sizing the column to its content) is skipped.
struct CHeaderDblClick
{
    bool handled = false;
    UINT message = 0;
    WPARAM keyFlags = 0;
    POINT point{};
};

// The header of a settings list, which reports double clicks.
class CHeaderCtrlEx : public ATL::CWindowImpl<CHeaderCtrlEx, WTL::CHeaderCtrlW>
{
public:
    virtual void FireDblClick(CHeaderDblClick* event) { m_dblClick.Fire(this, event); }

    CEventListenerList m_dblClick;

    BEGIN_MSG_MAP(CHeaderCtrlEx)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnLButtonDblClk)
    END_MSG_MAP()

private:
    LRESULT OnLButtonDblClk(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        CHeaderDblClick event;
        event.message = message;
        event.keyFlags = wParam;
        event.point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        FireDblClick(&event);
        handled = event.handled;
        return 0;
    }
};

// A push button that tells its clicked list about each click; the owner
// reflects the click back to it.
class CButton3 : public ATL::CWindowImpl<CButton3, WTL::CButtonW>
{
public:
    // FALSE, and nothing bound, for a missing button.
    BOOL SubclassWithListener(HWND button, const std::shared_ptr<CEventListener>& listener)
    {
        if (!button || !SubclassWindow(button))
            return FALSE;
        m_clicked.Add(listener);
        return TRUE;
    }

    virtual void FireClicked() { m_clicked.Fire(this, nullptr); }

    CEventListenerList m_clicked;

    BEGIN_MSG_MAP(CButton3)
        if (uMsg == OCM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            FireClicked();
            lResult = 0;
            return TRUE;
        }
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()
};

// The report list of a settings page over the page's list of T records
// (row i shows record i; the list is the page's). It rewrites its rows from
// the records, deletes and moves records, and hands the notifications its
// owner reflects to it on to its listener lists.
template <class T>
class CSimpleListView : public ATL::CWindowImpl<CSimpleListView<T>, WTL::CListViewCtrlW>, public CIsInputKey
{
public:
    // Subclasses the list view and its header and inserts T's columns.
    // The owner sets its extended styles, then calls UpdateItems(false).
    BOOL SubclassWindow(HWND listView, T* list)
    {
        m_updating = false;
        if (!ATL::CWindowImpl<CSimpleListView<T>, WTL::CListViewCtrlW>::SubclassWindow(listView))
            return FALSE;
        m_list = list;
        const CSimpleListColumn& columns = GetListColumns<T>();
        InsertListColumns(this->m_hWnd, columns.columns, sizeof(LVCOLUMNW), columns.count);
        m_header.SubclassWindow(this->GetHeader());
        m_header.m_dblClick.Add(MakeMemfunListener(this, &CSimpleListView::OnHeaderDblClick));
        return TRUE;
    }

    // Writes every cell from the records, adds the rows that are missing and
    // removes those without a record. The item-changed list hears nothing
    // of it.
    void UpdateItems(bool deleteAll)
    {
        CUpdating updating(m_updating);
        if (deleteAll)
            this->DeleteAllItems();
        const int rows = this->GetItemCount();
        const int count = SizeToInt(m_list->size());
        const CSimpleListColumn& columns = GetListColumns<T>();
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < columns.count; ++j)
                WriteCell(i, j, j > 0 || i < rows);
        }
        for (int i = this->GetItemCount() - 1; i >= count; --i)
            this->DeleteItem(i);
    }

    // The cells of one row again, for a record edited in place.
    void UpdateRow(int row)
    {
        CUpdating updating(m_updating);
        const CSimpleListColumn& columns = GetListColumns<T>();
        for (int j = 0; j < columns.count; ++j)
            WriteCell(row, j, true);
    }

    // Erases the selected records without asking.
    void DeleteSelectedItems()
    {
        std::vector<int> selection;
        GetSelectedItems(this->m_hWnd, selection);
        for (auto index = selection.rbegin(); index != selection.rend(); ++index) {
            if (static_cast<size_t>(*index) < m_list->size())
                m_list->erase(m_list->begin() + *index);
        }
        UpdateItems(false);
    }

    // Moves the selected records (ascending) as one block in front of the
    // record at target, and selects that block. Nothing happens when the
    // block would land outside the list.
    void MoveSelectedItems(int target, const std::vector<int>& selection)
    {
        const int size = SizeToInt(m_list->size());
        if (selection.empty() || selection.back() >= size)
            return;
        const int count = static_cast<int>(selection.size());
        const int below = static_cast<int>(std::count_if(selection.begin(), selection.end(), [&](int i) { return i < target; }));
        const int begin = target - below;
        if (begin < 0 || begin > size - count)
            return;
        std::vector<typename T::value_type> block;
        for (auto index = selection.rbegin(); index != selection.rend(); ++index) {
            block.insert(block.begin(), (*m_list)[*index]);
            m_list->erase(m_list->begin() + *index);
        }
        m_list->insert(m_list->begin() + begin, block.begin(), block.end());
        UpdateItems(false);
        for (int i = 0; i < size; ++i)
            this->SetItemState(i, (i >= begin && i < begin + count) ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }

    // Ctrl + keypad plus: every column takes the width its listeners give,
    // or fits its content. Not handled when nobody listens.
    virtual void AutoSizeColumns(bool& handled)
    {
        if (m_columnWidth.IsEmpty())
            return;
        const int count = WTL::CHeaderCtrlW(m_header.m_hWnd).GetItemCount();
        for (int column = 0; column < count; ++column) {
            CColumnWidthRequest request{column};
            FireColumnWidth(&request);
            this->SetColumnWidth(column, request.width < 0 ? LVSCW_AUTOSIZE : request.width);
        }
        handled = true;
    }

    virtual void FireItemChanged(NMLISTVIEW* event) { m_itemChanged.Fire(this, event); }
    virtual void FireClick(NMITEMACTIVATE* event) { m_click.Fire(this, event); }
    virtual void FireDblClick(NMITEMACTIVATE* event) { m_dblClick.Fire(this, event); }
    virtual void FireReturn(NMHDR* event) { m_return.Fire(this, event); }
    virtual void FireKeyDown(NMLVKEYDOWN* event) { m_keyDown.Fire(this, event); }
    virtual void FireColumnClick(NMLISTVIEW* event) { m_columnClick.Fire(this, event); }
    virtual void FireCheckChanged(NMLISTVIEW* event) { m_checkChanged.Fire(this, event); }
    virtual void FireColumnWidth(CColumnWidthRequest* event) { m_columnWidth.Fire(this, event); }

    bool IsOwnWindow(HWND focus) override { return IsSameOrChildWindow(this->m_hWnd, focus); }
    // Enter stays in the list when someone listens to it.
    bool IsInputKey(UINT key, UINT modifiers) override
    {
        if (key == VK_RETURN && modifiers == 0 && !m_return.IsEmpty())
            return true;
        return IsListInputKey(key, modifiers);
    }

    T* m_list = nullptr;
    CEventListenerList m_itemChanged;
    CEventListenerList m_click;
    CEventListenerList m_dblClick;
    CEventListenerList m_return;
    CEventListenerList m_keyDown;
    CEventListenerList m_columnClick;
    // Nothing fires it: the lists show no check boxes.
    CEventListenerList m_checkChanged;
    CEventListenerList m_columnWidth;
    CHeaderCtrlEx m_header;
    // While the rows are rewritten.
    bool m_updating = false;

    BEGIN_MSG_MAP(CSimpleListView)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDownMessage)
        MESSAGE_HANDLER(OCM_NOTIFY, OnReflectedNotify)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

private:
    // Sets the flag for a scope; a cell text that throws clears it too.
    class CUpdating
    {
    public:
        explicit CUpdating(bool& flag) : m_flag(flag), m_previous(flag) { m_flag = true; }
        ~CUpdating() { m_flag = m_previous; }
        CUpdating(const CUpdating&) = delete;
        CUpdating& operator=(const CUpdating&) = delete;

    private:
        bool& m_flag;
        bool m_previous;
    };

    void WriteCell(int row, int column, bool existing)
    {
        std::wstring text = m_list->GetCellText(static_cast<size_t>(row), column);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.iSubItem = column;
        item.pszText = text.data();
        if (existing)
            this->SetItem(&item);
        else
            this->InsertItem(&item);
    }

    LRESULT OnKeyDownMessage(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        bool sized = false;
        if (wParam == VK_ADD && GetModifierKeys() == MODIFIER_CTRL)
            AutoSizeColumns(sized);
        handled = sized;
        return 0;
    }

    LRESULT OnReflectedNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled)
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        switch (header->code) {
        case LVN_ITEMCHANGED:
            if (!m_updating)
                FireItemChanged(reinterpret_cast<NMLISTVIEW*>(header));
            break;
        case NM_CLICK:
            FireClick(reinterpret_cast<NMITEMACTIVATE*>(header));
            break;
        case NM_DBLCLK:
            FireDblClick(reinterpret_cast<NMITEMACTIVATE*>(header));
            break;
        case NM_RETURN:
            FireReturn(header);
            break;
        case LVN_KEYDOWN:
            FireKeyDown(reinterpret_cast<NMLVKEYDOWN*>(header));
            break;
        case LVN_COLUMNCLICK:
            FireColumnClick(reinterpret_cast<NMLISTVIEW*>(header));
            break;
        default:
            handled = FALSE;
        }
        return 0;
    }

    // A double click on a divider: the width a listener gives, else the header's own sizing.
    void OnHeaderDblClick(void*, void* argument)
    {
        if (m_columnWidth.IsEmpty())
            return;
        auto* event = static_cast<CHeaderDblClick*>(argument);
        HDHITTESTINFO hit{};
        hit.pt = event->point;
        WTL::CHeaderCtrlW(m_header.m_hWnd).HitTest(&hit);
        if (!(hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)))
            return;
        CColumnWidthRequest request{hit.iItem};
        FireColumnWidth(&request);
        if (request.width < 0)
            return;
        this->SetColumnWidth(hit.iItem, request.width);
        event->handled = true;
    }
};

// A settings list with its optional Up, Down and Delete buttons: keeps the
// buttons' states in step with the selection and runs the move, delete and
// select-all commands. Tells its moved and deleted lists after each.
template <class T>
class CSimpleListViewManager : public CIsInputKey
{
public:
    // Binds the list view over the list and whichever buttons the dialog has
    // (null: none), then sets the buttons' states.
    BOOL Bind(HWND listView, T* list, HWND up, HWND down, HWND remove)
    {
        if (!m_listView.SubclassWindow(listView, list))
            return FALSE;
        m_listView.m_itemChanged.Add(MakeMemfunListener(this, &CSimpleListViewManager::OnItemChanged));
        m_listView.m_keyDown.Add(MakeMemfunListener(this, &CSimpleListViewManager::OnKeyDown));
        m_up.SubclassWithListener(up, MakeMemfunListener(this, &CSimpleListViewManager::OnUpClicked));
        m_down.SubclassWithListener(down, MakeMemfunListener(this, &CSimpleListViewManager::OnDownClicked));
        m_delete.SubclassWithListener(remove, MakeMemfunListener(this, &CSimpleListViewManager::OnDeleteClicked));
        UpdateButtons();
        return TRUE;
    }

    bool IsOwnWindow(HWND focus) override { return m_listView.IsOwnWindow(focus); }
    // Delete alone stays in the list, as does every key of the list view.
    bool IsInputKey(UINT key, UINT modifiers) override
    {
        if (key == VK_DELETE && modifiers == 0)
            return true;
        return m_listView.IsInputKey(key, modifiers);
    }

    virtual void FireMoved() { m_moved.Fire(this, nullptr); }
    virtual void FireDeleted() { m_deleted.Fire(this, nullptr); }

    // Up for a block of rows below the first, Down for a block above the
    // last, Delete for any selection; all off while the list is disabled.
    void UpdateButtons()
    {
        if (!::IsWindowEnabled(m_listView.m_hWnd)) {
            EnableButtons(false, false, false);
            return;
        }
        std::vector<int> selection;
        GetSelectedItems(m_listView.m_hWnd, selection);
        const int count = SizeToInt(m_listView.m_list->size());
        const bool block = IsContiguousSelection(selection);
        EnableButtons(block && selection.front() > 0, block && selection.back() < count - 1, !selection.empty());
    }

    void OnItemChanged(void*, void*) { UpdateButtons(); }

    void OnKeyDown(void*, void* argument)
    {
        const WORD key = static_cast<NMLVKEYDOWN*>(argument)->wVKey;
        const UINT modifiers = GetModifierKeys();
        if (key == VK_DELETE && modifiers == 0) {
            DeleteSelected();
        } else if (key == 'A' && modifiers == MODIFIER_CTRL) {
            SetAllItemsState(m_listView.m_hWnd, LVIS_SELECTED, LVIS_SELECTED);
        } else if (key == 'D' && modifiers == MODIFIER_CTRL) {
            SetAllItemsState(m_listView.m_hWnd, 0, LVIS_SELECTED);
        }
    }

    void OnDeleteClicked(void*, void*) { DeleteSelected(); }

    void OnUpClicked(void*, void*)
    {
        std::vector<int> selection;
        GetSelectedItems(m_listView.m_hWnd, selection);
        if (selection.empty())
            return;
        const int target = selection.front() > 0 ? selection.front() - 1 : 0;
        m_listView.MoveSelectedItems(target, selection);
        m_listView.EnsureVisible(target > 0 ? target - 1 : 0, FALSE);
        FireMoved();
    }

    void OnDownClicked(void*, void*)
    {
        std::vector<int> selection;
        GetSelectedItems(m_listView.m_hWnd, selection);
        if (selection.empty())
            return;
        const int last = selection.back();
        m_listView.MoveSelectedItems(last + 2, selection);
        const bool inside = static_cast<size_t>(last + 2) < m_listView.m_list->size();
        m_listView.EnsureVisible(inside ? last + 2 : last + 1, FALSE);
        FireMoved();
    }

    CEventListenerList m_moved;
    CEventListenerList m_deleted;
    CSimpleListView<T> m_listView;
    CButton3 m_up;
    CButton3 m_down;
    CButton3 m_delete;

private:
    // Rewriting the rows tells nobody, so the buttons are set here.
    void DeleteSelected()
    {
        m_listView.DeleteSelectedItems();
        UpdateButtons();
        FireDeleted();
    }

    void EnableButtons(bool up, bool down, bool remove)
    {
        const std::pair<CButton3*, bool> states[] = {{&m_up, up}, {&m_down, down}, {&m_delete, remove}};
        for (const auto& [button, enabled] : states) {
            if (button->m_hWnd)
                ::EnableWindow(button->m_hWnd, enabled);
        }
    }
};
