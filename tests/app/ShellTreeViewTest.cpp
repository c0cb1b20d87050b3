/*
 * Covers what a user does with the shell tree: expanding, collapsing, selecting by path and
 * renaming, along with the icons and the report of a changed folder. Expanding first shows a
 * placeholder, and the worker's listing is merged into the items on a later tick. Selecting a path
 * does not wait for listings; it creates the items on the way, and the listings fill in the rest
 * around them. Tests therefore check the state right after a call and again after WaitListed or a
 * polling loop.
 */
#include "ShellTreeFixture.h"

#include "support/ThrownId.h"

#include <shellapi.h>

using namespace fvt_test;

namespace {

TEST_F(ShellTreeViewTest, ExpandShowsLoadingThenMergesTheListing)
{
    ASSERT_TRUE(m_tree.Expand(m_root, TVE_EXPAND));
    const HTREEITEM placeholder = m_tree.GetChildItem(m_root);
    ASSERT_NE(nullptr, placeholder);
    // The placeholder is the only child until the listing has been merged.
    EXPECT_EQ(nullptr, m_tree.GetNextSiblingItem(placeholder));
    EXPECT_EQ(L"Loading\u2026", ItemText(m_tree.m_hWnd, placeholder));
    TVITEMW tvi{};
    tvi.mask = TVIF_HANDLE | TVIF_IMAGE;
    tvi.hItem = placeholder;
    ASSERT_TRUE(m_tree.GetItem(&tvi));
    EXPECT_EQ(3, tvi.iImage);

    m_tree.GetThread().Replan();
    ASSERT_TRUE(WaitListed(m_root));
    // Folders come before files, which is why "a.txt" stands last although it sorts first by name.
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"empty", L"a.txt"}), ChildTexts(m_tree, m_root));

    // Merging again keeps the items and their handles.
    const HTREEITEM b = Child(m_root, L"b");
    // Setting the flag by hand asks for a second listing of a node that already has one;
    // WaitListed returns once this flag is cleared again.
    m_tree.GetNode(m_root)->flags |= CShellTreeData::LIST_REQUESTED;
    m_tree.GetThread().Replan();
    ASSERT_TRUE(WaitListed(m_root));
    // If merging removed and re-created items, a selection or a handle kept elsewhere would be
    // lost.
    EXPECT_EQ(b, Child(m_root, L"b"));

    // The empty folder, once probed or listed, loses its button.
    const HTREEITEM empty = Child(m_root, L"empty");
    ASSERT_NE(nullptr, empty);
    // "empty" was never expanded, so its state has to come from work planned for visible items.
    m_tree.GetThread().Replan();
    ASSERT_TRUE(WaitListed(empty));
    EXPECT_EQ(0, ChildCount(m_tree, empty));
    EXPECT_EQ(1, ChildCount(m_tree, b));
}

// The icons come from the control's request for them, not from the merge.
TEST_F(ShellTreeViewTest, AListedFolderShowsTheSystemsClosedAndOpenIcons)
{
    ASSERT_NO_FATAL_FAILURE(ExpandAndListRoot());
    const HTREEITEM b = Child(m_root, L"b");
    ASSERT_NE(nullptr, b);
    const std::wstring path = (m_dir.Path() / L"b").wstring();
    SHFILEINFOW closed{};
    SHFILEINFOW open{};
    // The expected indexes are asked from the system at run time, because they differ from machine
    // to machine.
    ASSERT_NE(0u, ::SHGetFileInfoW(path.c_str(), 0, &closed, sizeof(closed), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    ASSERT_NE(0u, ::SHGetFileInfoW(path.c_str(), 0, &open, sizeof(open),
                                   SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON));
    TVITEMW tvi{};
    tvi.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tvi.hItem = b;
    ASSERT_TRUE(m_tree.GetItem(&tvi));
    EXPECT_EQ(closed.iIcon, tvi.iImage);
    EXPECT_EQ(open.iIcon, tvi.iSelectedImage);
}

TEST_F(ShellTreeViewTest, CollapseResetsAndTheNextExpansionShowsTheLastListing)
{
    ASSERT_NO_FATAL_FAILURE(ExpandAndListRoot());
    const HTREEITEM b = Child(m_root, L"b");
    // The selected item is about to be removed by the collapse, so the selection has to move up to
    // the root.
    m_tree.SelectItem(b);
    // Forgets what the setup recorded, leaving only the collapse in the list.
    m_expandedActions.clear();

    // Wine's TVM_EXPAND notifies only before TVIS_EXPANDEDONCE; the control
    // would send this when the user collapses the item.
    NMTREEVIEWW collapse{};
    collapse.hdr = {m_tree.m_hWnd, 1, TVN_ITEMEXPANDINGW};
    collapse.action = TVE_COLLAPSE;
    collapse.itemNew.hItem = m_root;
    // The tree's data pointer travels in lParam, as in a notification from the control itself.
    collapse.itemNew.lParam = reinterpret_cast<LPARAM>(m_tree.GetNode(m_root));
    // TRUE as the answer to TVN_ITEMEXPANDING stops the control's own collapse. The tree has by
    // then collapsed the item itself with TVE_COLLAPSERESET, which also deletes the children.
    EXPECT_EQ(TRUE, ::SendMessageW(m_parent->Handle(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&collapse)));
    EXPECT_EQ(m_root, m_tree.GetSelectedItem());
    EXPECT_EQ(nullptr, m_tree.GetChildItem(m_root));
    EXPECT_EQ((std::vector<UINT>{TVE_COLLAPSE | TVE_COLLAPSERESET}), m_expandedActions);

    m_tree.Expand(m_root, TVE_EXPAND);
    // Checked without a tick or a wait, so the children come from the listing kept in the node and
    // not from the worker.
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"empty", L"a.txt"}), ChildTexts(m_tree, m_root));
}

TEST_F(ShellTreeViewTest, SelectIDListCreatesOnlyThePath)
{
    const CItemIDList deep = ParsePath(m_dir / L"b\\c\\d\\e\\f");
    const HTREEITEM item = m_tree.SelectIDList(deep);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(item, m_tree.GetSelectedItem());
    EXPECT_EQ(L"f", ItemText(m_tree.m_hWnd, item));
    // Only "b" exists below the root, since no listing has been applied yet.
    EXPECT_EQ((std::vector<std::wstring>{L"b"}), ChildTexts(m_tree, m_root));
    EXPECT_EQ(item, m_tree.FindItem(deep));

    std::wstring path;
    ASSERT_EQ(S_OK, m_tree.GetItemPath(item, path));
    EXPECT_EQ(m_dir / L"b\\c\\d\\e\\f", path);
    CItemIDList back;
    m_tree.GetItemIDList(item, back);
    EXPECT_TRUE(IsSameItem(back, deep) || back.GetSize() == deep.GetSize());

    // The listings fill the other children in.
    ASSERT_TRUE(WaitListed(Child(m_root, L"b")));
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"empty", L"a.txt"}), ChildTexts(m_tree, m_root));
    // The listings are merged around the items of the path, so the selected item keeps its handle.
    EXPECT_EQ(item, m_tree.GetSelectedItem());
}

TEST_F(ShellTreeViewTest, SelectIDListScrollsToTheItemWhenTheListingsArrive)
{
    // Folders that sort before "b" push the path below the window once listed.
    for (int i = 0; i < 30; ++i)
        std::filesystem::create_directories(m_dir.Path() / (L"a" + std::to_wstring(10 + i)));
    const HTREEITEM item = m_tree.SelectIDList(ParsePath(m_dir / L"b\\c\\d\\e\\f"));
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(PollUntil([&] {
        Tick();
        // Walks from the parent of "f" up to the root. All five nodes, e, d, c, b and the root,
        // must be listed, because any of these listings can still move the item.
        for (HTREEITEM at = m_tree.GetParentItem(item); at; at = m_tree.GetParentItem(at)) {
            const CShellTreeData& node = *m_tree.GetNode(at);
            if (!node.Has(CShellTreeData::LISTED) || node.Has(CShellTreeData::LIST_REQUESTED))
                return false;
        }
        return m_tree.GetThread().GetFinished().GetCount() == 0;
    }));
    // The 30 folders a10 to a39 plus "b", "empty" and "a.txt".
    ASSERT_EQ(33u, ChildTexts(m_tree, m_root).size());
    EXPECT_EQ(item, m_tree.GetSelectedItem());
    RECT client{};
    RECT rect{};
    m_tree.GetClientRect(&client);
    // FALSE asks for the whole row, which must lie completely inside the client area.
    ASSERT_TRUE(m_tree.GetItemRect(item, &rect, FALSE));
    EXPECT_GE(rect.top, client.top);
    EXPECT_LE(rect.bottom, client.bottom);
}

TEST_F(ShellTreeViewTest, SelectIDListOutsideTheRoot)
{
    CTempDir other;
    EXPECT_EQ(nullptr, m_tree.SelectIDList(ParsePath(other.Path().wstring())));
    // A path outside the root must fail before any item is created.
    EXPECT_EQ(nullptr, m_tree.GetChildItem(m_root));
    // The flag has to be reset on the failing way out too, not just after a successful selection.
    EXPECT_FALSE(m_tree.m_selecting);
}

TEST_F(ShellTreeViewTest, RenameInPlace)
{
    ASSERT_NO_FATAL_FAILURE(ExpandAndListRoot());
    const HTREEITEM a = Child(m_root, L"a.txt");
    ASSERT_NE(nullptr, a);
    // A tree control must have the focus before a label edit can start.
    m_tree.SetFocus();
    const HWND edit = m_tree.EditLabel(a);
    ASSERT_NE(nullptr, edit);
    EXPECT_TRUE(m_tree.m_editing);
    ::SetWindowTextW(edit, L"zz.txt");
    ::SendMessageW(m_tree.m_hWnd, TVM_ENDEDITLABELNOW, FALSE, 0);
    // FALSE in the message above means "do not cancel", so the new text was saved when the edit
    // ended.
    EXPECT_FALSE(m_tree.m_editing);
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path() / L"zz.txt"));
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"empty", L"zz.txt"}), ChildTexts(m_tree, m_root));

    // A name the shell refuses brings the old label back.
    const HTREEITEM zz = Child(m_root, L"zz.txt");
    const HWND edit2 = m_tree.EditLabel(zz);
    // The next name contains ':' and '?', which Windows does not allow in file names.
    ASSERT_NE(nullptr, edit2);
    ::SetWindowTextW(edit2, L"bad:name?");
    ::SendMessageW(m_tree.m_hWnd, TVM_ENDEDITLABELNOW, FALSE, 0);
    EXPECT_EQ(L"zz.txt", ItemText(m_tree.m_hWnd, zz));
}

// Counts the events of one listener list.
class CEventCounter : public CEventListener
{
public:
    void OnEvent(void*, void*) override { ++m_count; }
    int m_count = 0;
};

TEST_F(ShellTreeViewTest, AChangedWriteTimeOfTheSelectionIsReportedOnce)
{
    ASSERT_NO_FATAL_FAILURE(ExpandAndListRoot());
    const HTREEITEM b = Child(m_root, L"b");
    m_tree.SelectItem(b);
    auto counter = std::make_shared<CEventCounter>();
    m_tree.m_selectionModifiedListeners.Add(counter);

    // Nothing has changed on disk yet, so this update must stay silent.
    m_tree.UpdateChildren(m_root, true);
    EXPECT_EQ(0, counter->m_count);

    FILETIME later = m_tree.m_selectedFileTime;
    // FILETIME counts 100 ns units, so one step of the high half is 2^32 * 100 ns, about 7
    // minutes. That is far more than the rounding of file times on disk.
    later.dwHighDateTime += 1;
    // Opening a directory needs FILE_FLAG_BACKUP_SEMANTICS, and FILE_WRITE_ATTRIBUTES is enough to
    // set its times.
    const HANDLE folder = ::CreateFileW((m_dir / L"b").c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, folder);
    ASSERT_TRUE(::SetFileTime(folder, nullptr, nullptr, &later));
    ::CloseHandle(folder);
    m_tree.UpdateChildren(m_root, true);
    // The second update meets the same new time again; the count of 1 shows that it was remembered
    // after the first report.
    m_tree.UpdateChildren(b, false);
    EXPECT_EQ(1, counter->m_count);
}

}  // namespace
