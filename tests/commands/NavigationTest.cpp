/*
 * Drives the whole program over a temporary picture tree and checks where it ends up after a step,
 * a parent command, a shortcut, a typed address, a drop, the file dialog or an extra mouse button.
 * The fixture builds the program and the tree, and a test calls Start before it sends commands.
 * The outcome is then read back from the bed: the shown folder, the item to focus, and the errors
 * collected by the scripted message sink. That sink is emptied once Start has opened the folder,
 * so what it holds later comes from the test's own steps.
 */
#include "app/CommandSlots.h"
#include "commands/fixture/DropData.h"
#include "commands/fixture/FileDialogAnswer.h"
#include "commands/fixture/PictureTree.h"
#include "commands/fixture/ProgramBed.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"

#include "app/FolderView.h"
#include "app/MainFrame.h"
#include "app/SidePanel.h"
#include "app/SideTab.h"
#include "app/TreeViewUtil.h"
#include "atl/AtlApp.h"
#include "commands/open/CommandBackForward.h"
#include "commands/table/CommandTable.h"
#include "document/Doc.h"
#include "settings/Setting.h"
#include "view/MainView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using commands_test::CPictureTree;
using commands_test::CProgramBed;


class NavigationTest : public ::testing::Test
{
protected:
    // Opens the folder and forgets messages from the opening, so that a later check for no errors
    // speaks only of what the test did. It returns void because the ASSERT macros need that.
    void Start(const std::wstring& folder)
    {
        ASSERT_TRUE(m_bed.StartAt(folder));
        m_bed.Msg().Clear();
    }



    // Gives the view's focus to the shown target of that name.
    void Focus(const std::wstring& name)
    {
        // The position in the shown names doubles as the view's focus index: with d, c01.png and
        // c02.png shown, c02.png gives index 2.
        const std::vector<std::wstring> names = m_bed.ShownNames();
        const auto found = std::find(names.begin(), names.end(), name);
        ASSERT_NE(names.end(), found);
        m_bed.View().SetFocusIndex(static_cast<int>(found - names.begin()));
    }

    // An extra mouse button pressed over the view, through the loop's
    // filters as the frame's message loop runs them.
    bool PressExtraButton(WORD button)
    {
        // The low word of wParam holds the key-state flag and the high word tells which button it
        // was, so MK_XBUTTON1 has to be paired with XBUTTON1. The message is handed straight to
        // the filters and not posted; true means that one of them consumed it.
        MSG msg{m_bed.View().m_hWnd, WM_XBUTTONDOWN, MAKEWPARAM(button, button == MK_XBUTTON1 ? XBUTTON1 : XBUTTON2), 0,
                0, {}};
        return _Module.GetMessageLoop()->PreTranslateMessage(&msg) != FALSE;
    }

    // Must stay ahead of m_tree, which is built from the bed's root: members are made in the order
    // of their declaration.
    CProgramBed m_bed;
    CPictureTree m_tree{m_bed.Root()};
};

struct CStepCase
{
    // Both from and to are paths below the root of the tree.
    const wchar_t* from;
    UINT command;
    bool skipEmpty;
    const wchar_t* to;
};

TEST_F(NavigationTest, NextAndPreviousWalkTheTreeSkippingEmptyFoldersOnlyWhenAsked)
{
    // Folder b is the empty one. Next from a therefore gives c when skipping and b when not, and
    // the previous folder from c mirrors that. The last case shows that next goes down into c\d
    // before it would leave c.
    const CStepCase cases[] = {
        {L"a", ID_OPEN_NEXT, true, L"c"},  {L"a", ID_OPEN_NEXT, false, L"b"},   {L"c", ID_OPEN_PREV, true, L"a"},
        {L"c", ID_OPEN_PREV, false, L"b"}, {L"c", ID_OPEN_NEXT, true, L"c\\d"},
    };
    Start(m_tree.a);
    for (const CStepCase& step : cases) {
        SCOPED_TRACE(std::wstring(step.from) + L" " + std::to_wstring(step.command) + L" " + step.to);
        m_bed.OpenAddress(m_tree.root + L"\\" + step.from);
        m_bed.Setting().UI.SkipEmptyFolder = step.skipEmpty;
        m_bed.Command(step.command);
        EXPECT_EQ(m_tree.root + L"\\" + step.to, m_bed.ShownFolder());
        // The folder reached is shown like a plain open: no item to focus, and no steps left to
        // take.
        EXPECT_TRUE(m_bed.Shown()->m_itemName.empty());
        EXPECT_EQ(0, m_bed.Shown()->m_skips);
    }
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(NavigationTest, SkipPreviousScrollsToTheFirstPictureThenOpensThePreviousFolder)
{
    Start(m_tree.c);
    // The folder d comes first, then the pictures.
    const std::vector<std::wstring> names = m_bed.ShownNames();
    ASSERT_EQ((std::vector<std::wstring>{L"d", L"c01.png", L"c02.png"}), names);
    // Puts c02.png at the top, so the first skip still has something above it to scroll to.
    ASSERT_TRUE(m_bed.ScrollTo(2));
    ASSERT_EQ(L"c02.png", m_bed.FirstName());
    m_bed.Command(ID_SKIP_PREV);
    // Scrolling goes on after the command returns, so the first name can be read only once the
    // view is idle.
    ASSERT_TRUE(m_bed.WaitViewIdle());
    EXPECT_EQ(m_tree.c, m_bed.ShownFolder());
    EXPECT_EQ(L"d", m_bed.FirstName());

    // With d already at the top nothing is left to scroll back to, so the same command now changes
    // the folder. It lands in a, passing the empty b.
    m_bed.Command(ID_SKIP_PREV);
    EXPECT_EQ(m_tree.a, m_bed.ShownFolder());
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(NavigationTest, ParentOpensAboveTheTreesFolderWithItFocused)
{
    Start(m_tree.c);
    const fvt::CFolderView* tree = m_bed.Frame().GetSidePanel()->GetSideTab().GetActiveTreeView();
    ASSERT_NE(nullptr, tree);
    // The tree selects the shown folder some time after the open. The parent command works from
    // the tree's folder, so it must not be sent before c is selected.
    ASSERT_TRUE(CProgramBed::WaitFor([&] {
        std::wstring text;
        return GetTreeItemText(*tree, tree->GetSelectedItem(), text) && text == L"c";
    }));
    m_bed.Command(ID_OPEN_PARENT);
    // The path itself, not the shell's text of the folder.
    EXPECT_EQ(m_tree.root, m_bed.ShownPath());
    EXPECT_EQ(L"c", m_bed.Shown()->m_itemName);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

// The item also names the shortcut, as in c02.png.lnk. A folder target is not entered: c\d opens c
// with d as the item. A target inside an archive opens the archive.
struct CLinkCase
{
    const wchar_t* target;  // below the root
    const wchar_t* folder;
    const wchar_t* item;
};

// Also the folder tree's worker follows the shortcuts as it lists the
// folder, and ends each time its queue drains: this crashed the program
// while the chain of followed links lived in a thread-local object.
TEST_F(NavigationTest, LinkTargetsOpenWhereTheShortcutLeads)
{
    const CLinkCase cases[] = {
        {L"c\\c02.png", L"c", L"c02.png"},
        {L"c\\d", L"c", L"d"},
        {L"e.zip\\z02.png", L"e.zip", L"z02.png"},
    };
    commands_test::MakeFolder(m_tree.root + L"\\links");
    for (const CLinkCase& link : cases)
        commands_test::WriteShortcut(m_tree.root + L"\\links\\" + std::wstring(link.item) + L".lnk",
                                     m_tree.root + L"\\" + link.target);
    commands_test::WritePicture(m_tree.root + L"\\links\\plain.png");
    Start(m_tree.root + L"\\links");
    for (const CLinkCase& link : cases) {
        SCOPED_TRACE(link.target);
        // The round before left the view in its target's folder, so the folder of shortcuts is
        // opened again.
        m_bed.OpenAddress(m_tree.root + L"\\links");
        Focus(std::wstring(link.item) + L".lnk");
        ASSERT_TRUE(m_bed.Table().Probe(ID_OPEN_LINK_TARGET));
        m_bed.Command(ID_OPEN_LINK_TARGET);
        EXPECT_EQ(m_tree.root + L"\\" + link.folder, m_bed.ShownFolder());
        EXPECT_EQ(link.item, m_bed.Shown()->m_itemName);
    }
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(NavigationTest, APictureIsNoShortcut)
{
    Start(m_tree.c);
    Focus(L"c02.png");
    EXPECT_FALSE(m_bed.Table().Probe(ID_OPEN_LINK_TARGET));
    // Sent although the probe said no: the command itself has to refuse as well, with exactly one
    // message.
    m_bed.Command(ID_OPEN_LINK_TARGET);
    EXPECT_EQ(std::vector<UINT>{IDS_NOT_SHORTCUT_FILE}, m_bed.Msg().m_errors);
}

TEST_F(NavigationTest, AddressTextsOpenAPicturesFolderAZipOrAFolder)
{
    Start(m_tree.a);
    m_bed.OpenAddress(m_tree.c + L"\\c02.png");
    EXPECT_EQ(m_tree.c, m_bed.ShownFolder());
    EXPECT_EQ(L"c02.png", m_bed.Shown()->m_itemName);

    m_bed.OpenAddress(m_tree.zip);
    EXPECT_EQ(m_tree.zip, m_bed.ShownFolder());
    EXPECT_EQ((std::vector<std::wstring>{L"z01.png", L"z02.png"}), m_bed.ShownNames());

    m_bed.OpenAddress(m_tree.d);
    EXPECT_EQ(m_tree.d, m_bed.ShownFolder());
    EXPECT_TRUE(m_bed.Shown()->m_itemName.empty());
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(NavigationTest, ADropOpensTheFirstFilesFolderWithTheFileFocused)
{
    Start(m_tree.a);
    // The second file lies in a, which is already shown, so only a drop that goes by its first
    // file ends in c.
    m_bed.Table().SetDropData(commands_test::MakeDroppedFiles({m_tree.c + L"\\c02.png", m_tree.a + L"\\a01.png"}));
    ASSERT_TRUE(m_bed.Table().Probe(ID_OPEN_DROPPED));
    m_bed.Command(ID_OPEN_DROPPED);
    EXPECT_EQ(m_tree.c, m_bed.ShownFolder());
    EXPECT_EQ(L"c02.png", m_bed.Shown()->m_itemName);

    m_bed.Table().SetDropData(commands_test::MakeDroppedFiles({m_tree.d}));
    m_bed.Command(ID_OPEN_DROPPED);
    EXPECT_EQ(m_tree.d, m_bed.ShownFolder());
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());

    // Dropped text is no list of files, even when it reads like a file name.
    m_bed.Table().SetDropData(commands_test::MakeDroppedText(L"c02.png"));
    EXPECT_FALSE(m_bed.Table().Probe(ID_OPEN_DROPPED));
}

TEST_F(NavigationTest, TheFileDialogOpensThePickedPicturesFolderAndCancelOpensNothing)
{
    // The dialog starts in the shown folder, or in the shown archive's.
    const auto startsIn = [](const std::wstring& folder) {
        // Accepts the folder with or without a closing backslash.
        return ::testing::AnyOf(folder, folder + L"\\");
    };
    Start(m_tree.a);
    {
        // Has to exist before the command is sent, since the command stays in the dialog until it
        // has been answered.
        commands_test::CFileDialogAnswer answer(::GetCurrentThreadId(), m_tree.c + L"\\c02.png");
        m_bed.Command(ID_FILE_OPEN);
        EXPECT_TRUE(answer.Wait());
        EXPECT_THAT(answer.Folder(), startsIn(m_tree.a));
    }
    EXPECT_EQ(m_tree.c, m_bed.ShownFolder());
    EXPECT_EQ(L"c02.png", m_bed.Shown()->m_itemName);

    m_bed.OpenAddress(m_tree.root + L"\\e.zip");
    const std::wstring shown = m_bed.ShownFolder();
    // Opening the same archive again would leave the shown folder equal, so the event count is
    // compared too.
    const int events = m_bed.EventCount();
    {
        commands_test::CFileDialogAnswer answer(::GetCurrentThreadId(), std::wstring());
        m_bed.Command(ID_FILE_OPEN);
        EXPECT_TRUE(answer.Wait());
        // The folder that holds e.zip, not the archive's own path.
        EXPECT_THAT(answer.Folder(), startsIn(m_tree.root));
    }
    EXPECT_EQ(events, m_bed.EventCount());
    EXPECT_EQ(shown, m_bed.ShownFolder());
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(NavigationTest, ExtraMouseButtonsGoBackAndForwardThroughTheFramesFilter)
{
    Start(m_tree.a);
    m_bed.OpenAddress(m_tree.c);
    ASSERT_TRUE(PressExtraButton(MK_XBUTTON1));
    EXPECT_EQ(m_tree.a, m_bed.ShownFolder());
    ASSERT_TRUE(PressExtraButton(MK_XBUTTON2));
    EXPECT_EQ(m_tree.c, m_bed.ShownFolder());
    // One command object serves both directions, and a forward press must not leave its direction
    // set for the next use.
    EXPECT_FALSE(m_bed.SlotAs<fvt::CCommandBackForward>(fvt::kBackForwardSlot).m_forward);
    ASSERT_TRUE(PressExtraButton(MK_XBUTTON1));
    EXPECT_EQ(m_tree.a, m_bed.ShownFolder());
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

}  // namespace
