/*
 * Tests a list view bound to a vector of shared filters, together with its up, down and delete
 * buttons. CListBed creates the host window and the controls and gives them to the manager along
 * with the address of the records. The tests then select rows, send keys and button commands, and
 * compare records, rows, selection and button states. Counters added to the event lists show what
 * was fired. Bind has to run before anything that selects or reads rows.
 */
#include "settings_dialog/SimpleListView.h"

#include "settings/SearchText.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kToyListId = 577;
constexpr int kListUpId = 578;
constexpr int kListDownId = 579;
constexpr int kListDeleteId = 581;

// A parent that sends its children's notifications back to them, as the
// settings pages do.
class CListHost : public ATL::CWindowImpl<CListHost>
{
public:
    BEGIN_MSG_MAP(CListHost)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()
};

// Holds the keys of the modifiers down for a scope, as GetKeyState sees them.
class CHeldKeys
{
public:
    // SetKeyboardState changes the key table of the calling thread only. The key message must
    // therefore be sent to a window of this thread while the object lives.
    explicit CHeldKeys(std::initializer_list<int> keys)
    {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        ::GetKeyboardState(state);
        // The high bit of a key's byte is what GetKeyState reports as down.
        for (const int key : keys)
            state[key] = 0x80;
        ::SetKeyboardState(state);
    }
    // The whole table goes back, not just the changed keys, so the modifiers of one scope don't
    // reach the next key press.
    ~CHeldKeys() { ::SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

// Counts the calls of one event list; sender and argument don't matter to it.
class CListChangeCounter
{
public:
    void OnEvent(void*, void*) { ++m_count; }
    int m_count = 0;
};

// Five filters named "0" to "4" in a list view with its three buttons.
class CListBed
{
public:
    CListBed()
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&controls);
        // One-digit names let a whole order be compared as one string, such as 02314 after a block
        // has moved up.
        for (int i = 0; i < 5; ++i)
            m_list.push_back(std::make_shared<fvt::CSearchText>(true, 0, std::to_wstring(i), L"p" + std::to_wstring(i)));
        RECT rect{0, 0, 500, 300};
        m_host.Create(nullptr, rect, L"list host", WS_POPUP);
    }
    ~CListBed()
    {
        // Runs before the members are destroyed, so the manager and the records still exist while
        // the windows go.
        if (m_host.m_hWnd)
            m_host.DestroyWindow();
    }
    CListBed(const CListBed&) = delete;
    CListBed& operator=(const CListBed&) = delete;

    // For a child window the menu parameter carries the control id, by which GetDlgItem finds the
    // buttons later. The children overlap at 0, 0, which does no harm since input comes as
    // messages and not by position.
    HWND MakeChild(const wchar_t* className, int id, DWORD style, int width = 400)
    {
        return ::CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, width, 200, m_host.m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }

    // The list view and its three buttons, bound and filled.
    void Bind(int width = 400)
    {
        ASSERT_TRUE(m_host.m_hWnd);
        const HWND list = MakeChild(WC_LISTVIEWW, kToyListId, LVS_REPORT | LVS_SHOWSELALWAYS, width);
        ASSERT_TRUE(m_manager.Bind(list, &m_list, MakeChild(L"BUTTON", kListUpId, 0), MakeChild(L"BUTTON", kListDownId, 0),
                                   MakeChild(L"BUTTON", kListDeleteId, 0)));
        m_manager.m_listView.SetExtendedListViewStyle(LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT);
        // Writes the rows from the records; until then there is nothing to select.
        m_manager.m_listView.UpdateItems(false);
    }

    HWND List() const { return m_manager.m_listView.m_hWnd; }

    void Select(const std::vector<int>& rows)
    {
        // Clearing first makes the selection exactly the given rows, and an empty vector leaves
        // none selected.
        SetAllItemsState(List(), 0, LVIS_SELECTED);
        for (const int row : rows)
            m_manager.m_listView.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }

    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        GetSelectedItems(List(), rows);
        return rows;
    }

    // The names in the records and in the first column of the rows.
    std::wstring Names() const
    {
        std::wstring names;
        for (const auto& filter : m_list)
            names += filter->GetName();
        return names;
    }
    std::wstring RowNames() const
    {
        std::wstring names;
        const int count = m_manager.m_listView.GetItemCount();
        for (int i = 0; i < count; ++i) {
            wchar_t text[32] = {};
            m_manager.m_listView.GetItemText(i, 0, text, 32);
            names += text;
        }
        return names;
    }

    bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(m_host.m_hWnd, id)) != FALSE; }

    // Sends the command to the parent, as the button would, and so reaches the manager even where
    // the button is disabled. The case "down at the end" relies on this.
    void Click(int id)
    {
        const HWND button = ::GetDlgItem(m_host.m_hWnd, id);
        ::SendMessageW(m_host.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }

    void PressKey(UINT key) { ::SendMessageW(List(), WM_KEYDOWN, key, 1); }

    // The manager is given the address of this vector. Being declared later, it is destroyed
    // before the vector and the host.
    fvt::CSearchTexts m_list;
    CListHost m_host;
    CSimpleListViewManager<fvt::CSearchTexts> m_manager;
};

// Leaves Bind to each test, since one of them needs a narrower list.
class SimpleListView : public testing::Test, protected CListBed
{
};

}  // namespace

// Every case runs on a bed of its own, so no order or selection carries over from the case before;
// the fixture's bed stays unbound here.
TEST_F(SimpleListView, MovesAndButtonStatesFollowTheSelection)
{
    struct Case
    {
        const char* what;
        std::vector<int> selection;
        int clicked;  // 0: none, else the button
        // An index in the order before the move: rows 1, 2 and 4 sent to 0 give 12403, with the
        // moved rows keeping their own order and their selection.
        int target;   // MoveSelectedItems when not -1
        const wchar_t* order;
        std::vector<int> selectedAfter;
        // A move button is expected to be enabled for one unbroken block with a row beyond it on
        // that side. Rows 1, 2 and 4 have a gap, so both are disabled, while delete needs only
        // some selection.
        bool up, down, remove;
    };
    // Six lies past the five rows and moves nothing. Deleting rows 1 and 3 leaves 024 with row 1
    // selected, the index of the first deleted row, where filter 2 now stands.
    const Case cases[] = {
        {"gapped block to the top", {1, 2, 4}, 0, 0, L"12403", {0, 1, 2}, false, true, true},
        {"gapped selection", {1, 2, 4}, 0, -1, L"01234", {1, 2, 4}, false, false, true},
        {"last row", {4}, 0, -1, L"01234", {4}, true, false, true},
        {"first row", {0}, 0, -1, L"01234", {0}, false, true, true},
        {"nothing", {}, 0, -1, L"01234", {}, false, false, false},
        {"past the end", {3}, 0, 6, L"01234", {3}, true, true, true},
        {"up a block", {2, 3}, kListUpId, -1, L"02314", {1, 2}, true, true, true},
        {"down a block", {1, 2}, kListDownId, -1, L"03124", {2, 3}, true, true, true},
        {"down at the end", {4}, kListDownId, -1, L"01234", {4}, true, false, true},
        {"up at the top", {0, 1}, kListUpId, -1, L"01234", {0, 1}, false, true, true},
        {"delete", {1, 3}, kListDeleteId, -1, L"024", {1}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CListBed bed;
        bed.Bind();
        CListChangeCounter moved;
        CListChangeCounter deleted;
        bed.m_manager.m_moved.Add(MakeMemfunListener(&moved, &CListChangeCounter::OnEvent));
        bed.m_manager.m_deleted.Add(MakeMemfunListener(&deleted, &CListChangeCounter::OnEvent));
        bed.Select(c.selection);
        if (c.target >= 0)
            bed.m_manager.m_listView.MoveSelectedItems(c.target, c.selection);
        if (c.clicked)
            bed.Click(c.clicked);
        EXPECT_EQ(bed.Names(), c.order);
        // Records and rows are checked separately, because a move has to change both in the same
        // way.
        EXPECT_EQ(bed.RowNames(), c.order);
        EXPECT_EQ(bed.Selected(), c.selectedAfter);
        EXPECT_EQ(bed.Enabled(kListUpId), c.up);
        EXPECT_EQ(bed.Enabled(kListDownId), c.down);
        EXPECT_EQ(bed.Enabled(kListDeleteId), c.remove);
        // A button's move fires once even when nothing could move, as at the end of the list.
        // Calling MoveSelectedItems directly fires nothing here.
        EXPECT_EQ(moved.m_count, (c.clicked == kListUpId || c.clicked == kListDownId) ? 1 : 0);
        EXPECT_EQ(deleted.m_count, c.clicked == kListDeleteId ? 1 : 0);
    }
}

TEST_F(SimpleListView, RewritingTheRowsFiresNoItemChange)
{
    Bind();
    CListChangeCounter changed;
    m_manager.m_listView.m_itemChanged.Add(MakeMemfunListener(&changed, &CListChangeCounter::OnEvent));
    Select({1});
    // How many events one selection brings is not fixed, so the count is kept as the base for the
    // comparisons below.
    const int afterSelect = changed.m_count;
    EXPECT_GT(afterSelect, 0);
    // Dropping filter 0 and adding x changes the text of all five rows, so the rewrite has real
    // work to do: 01234 becomes 1234x.
    m_list.erase(m_list.begin());
    m_list.push_back(std::make_shared<fvt::CSearchText>(false, 1, L"x", L"y"));
    m_manager.m_listView.UpdateItems(false);
    m_manager.m_listView.UpdateItems(true);
    EXPECT_EQ(changed.m_count, afterSelect);
    EXPECT_EQ(RowNames(), L"1234x");
    // The filter just added is in row 4, and its mark stands in the second column.
    wchar_t bang[4] = {};
    m_manager.m_listView.GetItemText(4, 1, bang, 4);
    EXPECT_STREQ(bang, L"!");
    // The silence must end with the rewrite: a later selection is reported again.
    Select({2});
    EXPECT_GT(changed.m_count, afterSelect);
}

TEST_F(SimpleListView, KeysDeleteAndSelectOnlyWithTheirModifiers)
{
    Bind();
    Select({1});
    {
        // With Shift or Ctrl down the delete key must leave the selected row alone; only the plain
        // key below removes it.
        CHeldKeys shift{VK_SHIFT};
        PressKey(VK_DELETE);
    }
    {
        CHeldKeys ctrl{VK_CONTROL};
        PressKey(VK_DELETE);
    }
    EXPECT_EQ(Names(), L"01234");
    PressKey(VK_DELETE);
    EXPECT_EQ(Names(), L"0234");
    {
        CHeldKeys ctrl{VK_CONTROL};
        PressKey('A');
        // Four rows are left after the deletion, so selecting all gives 0 to 3.
        EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 3}));
        PressKey('D');
        EXPECT_TRUE(Selected().empty());
    }
    // The modifiers are passed in here, so no held keys are needed.
    EXPECT_TRUE(m_manager.IsInputKey(VK_DELETE, 0));
    EXPECT_FALSE(m_manager.IsInputKey(VK_DELETE, MODIFIER_SHIFT));
    EXPECT_TRUE(m_manager.IsInputKey(VK_DOWN, 0));
    EXPECT_FALSE(m_manager.IsInputKey(VK_RETURN, 0));
    // Return counts as an input key only once something listens for it; the same question is
    // answered differently before and after the listener is added.
    CListChangeCounter returned;
    m_manager.m_listView.m_return.Add(MakeMemfunListener(&returned, &CListChangeCounter::OnEvent));
    EXPECT_TRUE(m_manager.IsInputKey(VK_RETURN, 0));
    EXPECT_TRUE(m_manager.IsOwnWindow(List()));
    EXPECT_FALSE(m_manager.IsOwnWindow(m_host.m_hWnd));
}

TEST_F(SimpleListView, ColumnsShareTheFreeWidthAndNeverGoBelowTen)
{
    // A width of 100 is less than the first two columns take, so nothing is left for the third and
    // it gets the minimum of 10.
    Bind(100);
    EXPECT_EQ(m_manager.m_listView.GetColumnWidth(0), 180);
    EXPECT_EQ(m_manager.m_listView.GetColumnWidth(1), 32);
    EXPECT_EQ(m_manager.m_listView.GetColumnWidth(2), 10);

    // The part of the width that is not shared out: the scroll bar, two edges and a margin of 16.
    const int fixed = ::GetSystemMetrics(SM_CXVSCROLL) + 2 * ::GetSystemMetrics(SM_CXEDGE) + 16;
    LVCOLUMNW columns[4] = {};
    // A width of 0 or -1 marks a column that takes a share; column 1 keeps its 50.
    columns[0].cx = 0;
    columns[1].cx = 50;
    columns[2].cx = -1;
    columns[3].cx = 0;
    // After the fixed part and the 50, 32 pixels remain for three columns: 10 each and 2 over, so
    // columns 0 and 2 get 11 and column 3 gets 10.
    ShareColumnWidths(columns, 4, fixed + 50 + 32);
    // 32 pixels over three columns: the first of them takes the extra pixels.
    EXPECT_EQ(columns[0].cx, 11);
    EXPECT_EQ(columns[1].cx, 50);
    EXPECT_EQ(columns[2].cx, 11);
    EXPECT_EQ(columns[3].cx, 10);
}

TEST_F(SimpleListView, ColumnWidthRequestsGoToTheListeners)
{
    Bind();
    const int before = m_manager.m_listView.GetColumnWidth(1);
    // With no listener the request stays unhandled and the widths stay as they are.
    bool handled = false;
    m_manager.m_listView.AutoSizeColumns(handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(m_manager.m_listView.GetColumnWidth(1), before);

    struct CWidths
    {
        void OnEvent(void*, void* argument)
        {
            // The listener answers by writing into the request. Only column 1 gets a width; the
            // other columns are just recorded.
            auto* request = static_cast<CColumnWidthRequest*>(argument);
            columns.push_back(request->column);
            if (request->column == 1)
                request->width = 77;
        }
        std::vector<int> columns;
    } widths;
    m_manager.m_listView.m_columnWidth.Add(std::make_shared<CMemfunEventListener<CWidths>>(&widths, &CWidths::OnEvent));
    {
        // Ctrl with the plus key of the number pad asks for the width of each column in turn.
        CHeldKeys ctrl{VK_CONTROL};
        PressKey(VK_ADD);
    }
    EXPECT_EQ(widths.columns, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m_manager.m_listView.GetColumnWidth(1), 77);

    // A double click on the divider after column 1.
    RECT item{};
    // The rectangle is in the header's own client coordinates, as the mouse message needs, and its
    // right edge is the divider.
    WTL::CHeaderCtrlW(m_manager.m_listView.m_header.m_hWnd).GetItemRect(1, &item);
    // Drops the three requests of the key press, so only those of the double click are compared.
    widths.columns.clear();
    ::SendMessageW(m_manager.m_listView.m_header.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(item.right, 2));
    EXPECT_EQ(widths.columns, std::vector<int>{1});
}

// The error stops the rewrite, but not the item-changed list.
TEST_F(SimpleListView, ARowThatCannotBeWrittenLeavesTheListListening)
{
    Bind();
    // The null record comes after the five good ones, and the rewrite throws when it gets there.
    m_list.push_back(nullptr);
    EXPECT_THROW(m_manager.m_listView.UpdateItems(false), std::out_of_range);
    // Item changes are silenced during a rewrite, so the listening has to be restored on the way
    // out of an exception too.
    CListChangeCounter changed;
    m_manager.m_listView.m_itemChanged.Add(MakeMemfunListener(&changed, &CListChangeCounter::OnEvent));
    Select({1});
    EXPECT_GT(changed.m_count, 0);
}
