/*
 * Drives the side panel's Folder and Favorite trees and checks which opens reach a recording
 * router: the tab they come from, the path and whether they enter the history. Selections by the
 * user, by code, by a rename or by a tab switch are told apart by the opens they cause. Other
 * tests cover the permission to edit, the states that keep the panel from hiding, the focus
 * follower, and saving and restoring folders. The fixture supplies the folders on disk, the
 * settings and a host whose state flags the tests set directly.
 */
#include "SidePanelFixture.h"

#include "app/TreeViewUtil.h"
#include "settings/SettingEnums.h"

#include <gtest/gtest.h>

#include <filesystem>

using fvt_test::SidePanelFixture;

namespace {

class FolderViewTest : public SidePanelFixture
{
protected:
    // The Folder tree becomes ready here; the Favorite tree stays uninitialised until its tab is
    // first selected.
    void SetUp() override
    {
        SidePanelFixture::SetUp();
        m_panel->ApplySetting();
        ASSERT_TRUE(Folder().IsInitialized());
    }

    // Selects the way the program itself does, which must not open the folder. SelectItem on the
    // tree, by contrast, counts as the user's selection.
    HTREEITEM SelectFromCode(fvt::CFolderView& view, const std::wstring& path)
    {
        return view.SelectIDList(Parse(path));
    }

    // Renames an item in place as the user does.
    void Rename(HTREEITEM item, const std::wstring& name)
    {
        // A tree view starts a label edit only while it has the focus. Ending the edit with FALSE
        // keeps the new text, where TRUE would discard it. A failed assertion leaves just this
        // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        Folder().SetFocus();
        const HWND edit = Folder().EditLabel(item);
        ASSERT_NE(nullptr, edit);
        ::SetWindowTextW(edit, name.c_str());
        ::SendMessageW(Folder().m_hWnd, TVM_ENDEDITLABELNOW, FALSE, 0);
    }

    // Compares the complete log of opens, not just the newest one, so later calls in a test repeat
    // the earlier entries. View index 0 is the Folder tree and 1 the Favorite tree.
    void ExpectOpens(const std::vector<fvt_test::COpenRecord>& expected)
    {
        std::wstring opened;
        for (const fvt_test::COpenRecord& open : m_router.m_opens)
            opened += std::to_wstring(open.m_sideViewIndex) + L" " + open.m_path + (open.m_recordHistory ? L" +\n" : L"\n");
        // The sizes must match before the loop indexes both lists, hence an assertion that stops
        // here. The listing it prints marks opens with history by a plus sign.
        ASSERT_EQ(expected.size(), m_router.m_opens.size()) << ::testing::PrintToString(opened);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(expected[i].m_sideViewIndex, m_router.m_opens[i].m_sideViewIndex) << i;
            EXPECT_EQ(expected[i].m_path, m_router.m_opens[i].m_path) << i;
            EXPECT_EQ(expected[i].m_recordHistory, m_router.m_opens[i].m_recordHistory) << i;
        }
    }
};

}  // namespace

TEST_F(FolderViewTest, AUsersSelectionOpensWithHistoryOneFromCodeNothing)
{
    const HTREEITEM b = SelectFromCode(Folder(), m_dir / L"tree\\a\\b");
    ASSERT_NE(nullptr, b);
    ExpectOpens({});
    Folder().SelectItem(Folder().GetParentItem(b));
    ExpectOpens({{0, m_dir / L"tree\\a", true}});

    // Before the frame's first open a selection opens nothing.
    m_host.m_initialOpenDone = false;
    Folder().SelectItem(b);
    ExpectOpens({{0, m_dir / L"tree\\a", true}});
}

TEST_F(FolderViewTest, RenamingTheOpenedFolderOrAnAncestorReopensWithoutHistory)
{
    // Label editing depends on this flag, which takes effect when the settings are applied, so
    // both steps come before the first rename.
    m_setting.UI.EditFlags |= fvt::EditFlags::CanDragDropEdit;
    m_panel->ApplySetting();
    ASSERT_NE(nullptr, SelectFromCode(Folder(), m_dir / L"tree\\c"));
    const HTREEITEM b = SelectFromCode(Folder(), m_dir / L"tree\\a\\b");
    ASSERT_NE(nullptr, b);
    ASSERT_NO_FATAL_FAILURE(Rename(b, L"b2"));
    ExpectOpens({{0, m_dir / L"tree\\a\\b2", false}});

    // The selection stays on b2 while its parent is renamed, yet its path changes from tree\a\b2
    // to tree\a2\b2, so the folder has to be opened again under the new path.
    const HTREEITEM a = Folder().GetParentItem(Folder().GetSelectedItem());
    ASSERT_NO_FATAL_FAILURE(Rename(a, L"a2"));
    ExpectOpens({{0, m_dir / L"tree\\a\\b2", false}, {0, m_dir / L"tree\\a2\\b2", false}});

    // An unrelated folder.
    const HTREEITEM tree = Folder().GetParentItem(Folder().GetParentItem(Folder().GetSelectedItem()));
    // Looks for c among its siblings by label; if it is not there, the loop ends on null and the
    // assertion below stops the test.
    HTREEITEM c = Folder().GetChildItem(tree);
    std::wstring text;
    while (c && (!GetTreeItemText(Folder().m_hWnd, c, text) || text != L"c"))
        c = Folder().GetNextSiblingItem(c);
    ASSERT_NE(nullptr, c);
    ASSERT_NO_FATAL_FAILURE(Rename(c, L"c2"));
    // The rename did reach the disk, so the unchanged count of opens is not due to a rename that
    // failed.
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path() / L"tree\\c2"));
    EXPECT_EQ(2u, m_router.m_opens.size());
}

TEST_F(FolderViewTest, WithoutDragDropEditNoLabelEditStarts)
{
    const HTREEITEM b = SelectFromCode(Folder(), m_dir / L"tree\\a\\b");
    ASSERT_NE(nullptr, b);
    // With the window on top and the focus in the tree, F2 could start an edit. Otherwise the
    // absent edit box would prove nothing.
    m_parent->ShowOnTop();
    Folder().SetFocus();
    m_setting.UI.EditFlags &= ~fvt::EditFlags::CanDragDropEdit;
    m_panel->ApplySetting();
    EXPECT_FALSE(Folder().m_allowDrag);
    EXPECT_FALSE(Folder().m_allowLabelEdit);
    ::SendMessageW(Folder().m_hWnd, WM_KEYDOWN, VK_F2, 0);
    EXPECT_EQ(nullptr, Folder().GetEditControl());
    EXPECT_FALSE(Folder().m_editing);

    m_setting.UI.EditFlags |= fvt::EditFlags::CanDragDropEdit;
    m_panel->ApplySetting();
    EXPECT_TRUE(Folder().m_allowDrag);
    EXPECT_TRUE(Folder().m_allowLabelEdit);
}

TEST_F(FolderViewTest, TheVetoTable)
{
    m_parent->ShowOnTop();
    // Calls the handler that may object to hiding the panel. The flag starts as false, so true
    // means that some state asked for the panel to stay.
    const auto veto = [this] {
        bool keep = false;
        m_host.m_autoHide->OnBeforeHide(keep);
        return keep;
    };
    EXPECT_FALSE(veto());
    // One state at a time is switched on and off again, so a veto has a single cause.
    m_router.m_createRunning = true;
    EXPECT_TRUE(veto());
    m_router.m_createRunning = false;
    m_host.m_menuActive = true;
    EXPECT_TRUE(veto());
    m_host.m_menuActive = false;

    Folder().m_editing = true;
    EXPECT_TRUE(veto());
    Folder().m_editing = false;

    ::SetCapture(Folder().m_hWnd);
    // What counts is who holds the mouse capture: the tree's capture keeps the panel, the parent
    // window's does not.
    EXPECT_TRUE(veto());
    ::SetCapture(m_parent->Handle());
    EXPECT_FALSE(veto());
    ::ReleaseCapture();
    EXPECT_FALSE(veto());
}

TEST_F(FolderViewTest, EditingALabelSuspendsTheFocusFollower)
{
    m_parent->ShowOnTop();
    const HTREEITEM b = SelectFromCode(Folder(), m_dir / L"tree\\a\\b");
    ASSERT_NE(nullptr, b);
    // The follower would move the focus into another window; suspended it does not.
    fvt_test::CHiddenWindow other({}, RECT{400, 0, 500, 100});
    other.ShowOnTop();
    Folder().SetFocus();
    ASSERT_NE(nullptr, Folder().EditLabel(b));
    // The move is handed straight to the follower, so the test does not depend on where the real
    // pointer is.
    MSG msg{};
    msg.hwnd = other.Handle();
    msg.message = WM_MOUSEMOVE;
    EXPECT_FALSE(m_host.m_focusFollower.OnMouseMove(msg));
    ::SendMessageW(Folder().m_hWnd, TVM_ENDEDITLABELNOW, TRUE, 0);
    // TRUE cancelled the edit; a cancelled edit has to lift the suspension too.
    EXPECT_FALSE(Folder().m_editing);
    ++msg.pt.x;  // the pointer moves on, else it is no move
    EXPECT_TRUE(m_host.m_focusFollower.OnMouseMove(msg));
}

TEST_F(FolderViewTest, TheFirstSwitchToFavoriteRestoresItsFolderAndOpensIt)
{
    // The saved folder is set before the first switch because that switch initialises the tree and
    // reads it.
    m_setting.InitialPath.FavoriteViewPath = m_dir / L"fav\\f1";
    EXPECT_FALSE(Favorite().IsInitialized());
    Tab().SelectTab(1, true);
    EXPECT_TRUE(Favorite().IsInitialized());
    ExpectOpens({{1, m_dir / L"fav\\f1", true}});

    // Leaving saves the folder.
    SelectFromCode(Favorite(), m_dir / L"fav\\f1\\f2");
    Tab().SelectTab(0, true);
    EXPECT_EQ(m_dir / L"fav\\f1\\f2", m_setting.InitialPath.FavoriteViewPath);
    // The selection of f2 from code must add no open for view 1. How often the Folder tree opens
    // its own folder on the way back is left open.
    ASSERT_LE(1u, m_router.m_opens.size());
    EXPECT_EQ(m_dir / L"fav\\f1", m_router.m_opens[0].m_path);
    for (size_t i = 1; i < m_router.m_opens.size(); ++i)
        EXPECT_EQ(0, m_router.m_opens[i].m_sideViewIndex) << "the Folder tree opens its own selection";
}

// On a first run nothing is saved: the Favorite tree lists its root's
// folders rather than a lone root item without an expand button.
TEST_F(FolderViewTest, AFavoriteTreeWithoutASavedFolderShowsWhatItsRootHolds)
{
    Tab().SelectTab(1, true);
    ASSERT_TRUE(Favorite().IsInitialized());
    const HTREEITEM root = Favorite().GetRootItem();
    ASSERT_NE(nullptr, root);
    std::wstring child;
    // Polling for the label allows the tree to fill in its items after the switch has returned.
    EXPECT_TRUE(fvt_test::PollUntil([&] {
        const HTREEITEM first = Favorite().GetChildItem(root);
        return first && GetTreeItemText(Favorite().m_hWnd, first, child) && child == L"f1";
    })) << "the root shows \"" << std::string(child.begin(), child.end()) << "\"";
    EXPECT_TRUE(Favorite().GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(FolderViewTest, ASwitchWhileAnOpenRunsOpensNothing)
{
    // While the document is opening, the switch still initialises the tree; only the open is held
    // back.
    m_host.m_doc.SetOpening(true);
    Tab().SelectTab(1, true);
    EXPECT_TRUE(Favorite().IsInitialized());
    ExpectOpens({});
    m_host.m_doc.SetOpening(false);
}

TEST_F(FolderViewTest, TheSavedFoldersComeBack)
{
    SelectFromCode(Folder(), m_dir / L"tree\\c");
    m_panel->SaveSetting();
    EXPECT_EQ(m_dir / L"tree\\c", m_setting.InitialPath.FolderViewPath);

    // Rebuilding the fixture plays a restart of the program: the settings and the folders on disk
    // outlast it, the panel does not. The restored selection comes from code and so opens nothing.
    TearDown();
    SidePanelFixture::SetUp();
    m_panel->ApplySetting();
    EXPECT_EQ(m_dir / L"tree\\c", SelectedPath(Folder()));
    ExpectOpens({});

    // A saved folder that is gone leaves the default selection silently.
    m_setting.InitialPath.FolderViewPath = m_dir / L"gone";
    TearDown();
    SidePanelFixture::SetUp();
    m_panel->ApplySetting();
    EXPECT_TRUE(Folder().IsInitialized());
}

TEST_F(FolderViewTest, TheContextMenuGoesToTheCommandAtItsPoint)
{
    ::SendMessageW(Tab().m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Tab().m_hWnd), MAKELPARAM(-5, 40));
    ASSERT_EQ(1u, m_router.m_menus.size());
    // The coordinates travel as 16-bit halves of LPARAM, so they must be read as signed: -5 taken
    // as unsigned would be 65531.
    EXPECT_EQ(-5, m_router.m_menus[0].x);
    EXPECT_EQ(40, m_router.m_menus[0].y);
}
