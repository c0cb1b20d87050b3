#include "ShellTreeFixture.h"

using namespace fvt_test;

namespace {

TEST(TreeViewUtil, ItemTextsAroundTheFirstBuffer)
{
    CHiddenWindow parent;
    WTL::CTreeViewCtrlW tree(::CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200,
                                               parent.Handle(), nullptr, nullptr, nullptr));
    ASSERT_NE(nullptr, tree.m_hWnd);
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
    constexpr UINT ctrl = 2;
    constexpr UINT shift = 4;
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
    ASSERT_TRUE(PollUntil([&] { return ::OpenClipboard(owner) != FALSE; }));
    ::EmptyClipboard();
    const wchar_t text[] = L"other";
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(text));
    memcpy(::GlobalLock(memory), text, sizeof(text));
    ::GlobalUnlock(memory);
    ASSERT_NE(nullptr, ::SetClipboardData(CF_UNICODETEXT, memory));
    ::CloseClipboard();
}

bool IsCut(CShellTreeView& tree, HTREEITEM item)
{
    return tree.GetItemState(item, TVIS_CUT) != 0;
}

TEST_F(ShellTreeViewTest, CutMarkLastsUntilTheClipboardChanges)
{
    ASSERT_NO_FATAL_FAILURE(ExpandAndListRoot());
    const HTREEITEM b = Child(m_root, L"b");
    const HTREEITEM empty = Child(m_root, L"empty");

    m_tree.SetCutItem(b);
    PumpMessages();  // the joining WM_DRAWCLIPBOARD keeps the mark
    EXPECT_TRUE(IsCut(m_tree, b));
    EXPECT_TRUE(m_tree.IsWatching());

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
