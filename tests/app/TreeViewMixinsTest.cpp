/*
 * Runs the tree helpers and the shell tree view against real windows: reading item texts, choosing
 * which keys the tree keeps, tying the cut mark to the clipboard and starting a drag. Most tests
 * use the tree and parent window of the shared fixture. The drag test builds its own tree with the
 * drag loop replaced, and its parent window reflects notifications back to it.
 */
#include "ShellTreeFixture.h"

using namespace fvt_test;

namespace {

TEST(TreeViewUtil, ItemTextsAroundTheFirstBuffer)
{
    CHiddenWindow parent;
    WTL::CTreeViewCtrlW tree(::CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200,
                                               parent.Handle(), nullptr, nullptr, nullptr));
    ASSERT_NE(nullptr, tree.m_hWnd);
    // With its terminator a text of 255 characters fills 256 places and one of 254 leaves one of
    // them free. Length 0 checks that an empty text still counts as a success, 600 a text far
    // longer.
    for (size_t length : {size_t{0}, size_t{254}, size_t{255}, size_t{600}}) {
        SCOPED_TRACE(length);
        std::wstring text(length, L'q');
        TVINSERTSTRUCTW insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = text.data();
        const HTREEITEM item = tree.InsertItem(&insert);
        std::wstring got;
        ASSERT_TRUE(GetTreeItemText(tree.m_hWnd, item, got));
        EXPECT_EQ(text, got);
        // An item is not its own ancestor, while TVI_ROOT, which is no real item, counts as the
        // ancestor of a top-level one.
        EXPECT_FALSE(IsAncestorItem(tree.m_hWnd, item, item));
        EXPECT_TRUE(IsAncestorItem(tree.m_hWnd, TVI_ROOT, item));
    }
    ::DestroyWindow(tree.m_hWnd);
}

TEST_F(ShellTreeViewTest, KeyRouting)
{
    struct Case {
        UINT key;
        UINT modifiers;
        bool editing;
        bool kept;
    };
    // Separate bits, so both keys held together are passed as 6.
    constexpr UINT ctrl = 2;
    constexpr UINT shift = 4;
    // The last column tells whether the tree keeps the key. VK_DELETE shows what editing changes:
    // kept while a label is edited, given up otherwise.
    const Case cases[] = {
        {'N', 0, false, true},        {'N', ctrl, false, false},     {'N', shift, false, true},
        {VK_F5, 0, false, false},     {VK_LEFT, ctrl, false, true},  {VK_BACK, ctrl | shift, false, true},
        {VK_DELETE, 0, true, true},   {VK_RETURN, 0, true, true},    {'C', ctrl, true, true},
        {VK_DELETE, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.modifiers << " " << c.editing);
        m_tree.m_editing = c.editing;
        EXPECT_EQ(c.kept, m_tree.IsInputKey(c.key, c.modifiers));
    }
    m_tree.m_editing = false;
    EXPECT_TRUE(m_tree.IsOwnWindow(m_tree.m_hWnd));
    EXPECT_FALSE(m_tree.IsOwnWindow(m_parent->Handle()));
}

}  // namespace

namespace {

void PutTextOnClipboard(HWND owner)
{
    // The clipboard is shared by the whole desktop and cannot be opened while another window has
    // it open, hence the retries.
    ASSERT_TRUE(PollUntil([&] { return ::OpenClipboard(owner) != FALSE; }));
    ::EmptyClipboard();
    const wchar_t text[] = L"other";
    // The clipboard wants movable memory and owns it once SetClipboardData succeeds, so it is not
    // freed here. The size covers the terminator: six characters of two bytes, 12 in all.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(text));
    memcpy(::GlobalLock(memory), text, sizeof(text));
    ::GlobalUnlock(memory);
    ASSERT_NE(nullptr, ::SetClipboardData(CF_UNICODETEXT, memory));
    ::CloseClipboard();
}

// Asks the control for the state bit, so the mark is checked apart from what GetCutItem reports.
bool IsCut(CShellTreeView& tree, HTREEITEM item)
{
    return tree.GetItemState(item, TVIS_CUT) != 0;
}

TEST_F(ShellTreeViewTest, CutMarkLastsUntilTheClipboardChanges)
{
    // A fatal failure inside a helper leaves just that helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(ExpandAndListRoot());
    const HTREEITEM b = Child(m_root, L"b");
    const HTREEITEM empty = Child(m_root, L"empty");

    m_tree.SetCutItem(b);
    PumpMessages();  // the joining WM_DRAWCLIPBOARD keeps the mark
    EXPECT_TRUE(IsCut(m_tree, b));
    EXPECT_TRUE(m_tree.IsWatching());

    // Moving the mark must clear it on the former item without ending the watch on the clipboard.
    m_tree.SetCutItem(empty);
    EXPECT_FALSE(IsCut(m_tree, b));
    EXPECT_TRUE(IsCut(m_tree, empty));
    EXPECT_TRUE(m_tree.IsWatching());

    PutTextOnClipboard(m_parent->Handle());
    ASSERT_TRUE(PollUntil([&] { return m_tree.GetCutItem() == nullptr; }));
    EXPECT_FALSE(IsCut(m_tree, empty));
    EXPECT_FALSE(m_tree.IsWatching());
}

}  // namespace

namespace {

// A tree whose drag loop only records what it was started with: the real
// loop would wait for the mouse.
class CRecordingDragTree : public CShellTreeView
{
public:
    // Asks the drop source once, with Escape up and the right button down. A right-button drag
    // answers S_OK and a left-button one DRAGDROP_S_CANCEL, so the answer reveals which button the
    // drag was started with.
    HRESULT RunDragDrop(CShellDragContext& context) override
    {
        ++m_drags;
        m_effects = context.m_allowedEffects;
        // Held with the start button, dropped when it is let go.
        m_continueRight = context.m_dropSource->QueryContinueDrag(FALSE, MK_RBUTTON);
        return S_OK;
    }
    int m_drags = 0;
    DWORD m_effects = 0;
    HRESULT m_continueRight = E_FAIL;
};

TEST(ShellTreeViewDrag, StartsWithTheButtonOfTheNotificationUnlessDragIsOff)
{
    CTempDir dir;
    dir.WriteFile(L"a.txt", "a");
    // A tree control notifies its parent, not itself. ReflectNotifications finds the sender in the
    // NMHDR and sends the message back to it, which is how the tree's own handler gets to see it.
    CHiddenWindow parent([&](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (msg != WM_NOTIFY)
            return false;
        BOOL handled = TRUE;
        result = ATL::ReflectNotifications(::GetParent(reinterpret_cast<NMHDR*>(lParam)->hwndFrom), msg, wParam,
                                           lParam, handled);
        return handled != FALSE;
    });
    CRecordingDragTree tree;
    tree.SetRoot(dir.Path().wstring());
    RECT rect{0, 0, 200, 200};
    ASSERT_TRUE(tree.Create(parent.Handle(), rect, nullptr, 0, 0, 1u));
    const HTREEITEM root = tree.GetRootItem();

    const struct {
        UINT code;
        bool allowed;
        int drags;
        HRESULT continueRight;
    } cases[] = {
        {TVN_BEGINRDRAGW, true, 1, S_OK},
        {TVN_BEGINDRAGW, true, 1, DRAGDROP_S_CANCEL},
        {TVN_BEGINDRAGW, false, 0, E_FAIL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.allowed);
        // Starts every row afresh; E_FAIL surviving the message proves that the loop was not
        // entered.
        tree.m_drags = 0;
        tree.m_continueRight = E_FAIL;
        tree.m_allowDrag = c.allowed;
        NMTREEVIEWW drag{};
        // The notification is made up here, so no mouse input is needed; the code in it is what
        // names the button.
        drag.hdr = {tree.m_hWnd, 1, c.code};
        drag.itemNew.hItem = root;
        drag.ptDrag = {10, 10};
        ::SendMessageW(parent.Handle(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&drag));
        EXPECT_EQ(c.drags, tree.m_drags);
        EXPECT_EQ(c.continueRight, tree.m_continueRight);
        if (c.drags) {
            // Other effects may be offered too; the test insists on copying alone.
            EXPECT_NE(0u, tree.m_effects & DROPEFFECT_COPY);
        }
    }
    tree.DestroyWindow();
}

}  // namespace
