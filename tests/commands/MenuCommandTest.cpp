/*
 * Opens the popup menus of a running program and checks where they stand, what they contain and
 * what their items run. The call that opens a menu returns only after the menu has closed, so a
 * test first queues a step in g_steps; a timer runs it from inside the menu's message loop. The
 * step copies what it sees into local variables and then closes the menu or releases a mouse
 * button over an item. Once the opening call returns, the test compares those copies. A step
 * queued after the opening call would come too late.
 */
#include "app/CommandSlots.h"
#include "commands/fixture/PictureTree.h"
#include "commands/fixture/ProgramBed.h"
#include "resources/CommandIds.h"
#include "resources/strings/foundation.h"

#include "app/AddressBar.h"
#include "app/CommandBar.h"
#include "app/DialogRunners.h"
#include "app/FolderView.h"
#include "app/MainFrame.h"
#include "app/PlayPanel.h"
#include "app/SidePanel.h"
#include "app/SideTab.h"
#include "app/TreeViewUtil.h"
#include "commands/menus/CommandMenus.h"
#include "commands/view/CommandRows.h"
#include "commands/table/CommandTable.h"
#include "settings/Setting.h"
#include "uikit/menus/PopupMenu.h"
#include "document/TargetList.h"
#include "view/MainView.h"
#include "view/ViewFormat.h"
#include "support/TimerSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using commands_test::CPictureTree;
using commands_test::CProgramBed;

std::deque<std::function<void()>>& g_steps = fvt_test::TimerSteps();

// A thread timer without a window: its callback runs from whichever message loop is dispatching on
// this thread, the loop of an open menu included. That is how a step gets its turn while the test
// itself is blocked.
class CStepTimer
{
public:
    // With no window the id passed in is ignored and the system returns a new one, which must be
    // kept for KillTimer.
    CStepTimer() : m_timer(::SetTimer(nullptr, 0, 30, fvt_test::RunTimerStep)) {}
    ~CStepTimer()
    {
        ::KillTimer(nullptr, m_timer);
        // Steps capture locals of the test by reference. One that was left over would touch
        // variables that no longer exist when the next test's timer ran it.
        g_steps.clear();
    }
    // A copy would kill the same timer a second time.
    CStepTimer(const CStepTimer&) = delete;
    CStepTimer& operator=(const CStepTimer&) = delete;

private:
    UINT_PTR m_timer;
};

// Releases a mouse button over the open popup's item with the id; false
// when the popup shows no such item.
bool ReleaseOver(const qzr::CPopupMenu& popup, UINT id, bool right)
{
    for (const auto& item : popup.GetItems()) {
        if (item->m_id != id)
            continue;
        // A copy, because MapWindowPoints converts in place and the item must keep its client
        // coordinates; SetCursorPos needs screen ones. The spot is 10 pixels in from the left
        // edge, halfway down the item. The messages carry zero coordinates, so the real position
        // is the cursor's. They are posted, not sent, and so are handled after the step has
        // returned.
        RECT rect = item->m_rect;
        ::MapWindowPoints(popup.m_hWnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        ::SetCursorPos(rect.left + 10, (rect.top + rect.bottom) / 2);
        ::PostMessageW(popup.m_owner, WM_MOUSEMOVE, 0, 0);
        ::PostMessageW(popup.m_owner, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, 0);
        return true;
    }
    return false;
}

// Posted as well, so the popup still exists when this returns and closes once the menu's loop
// reads the key.
void CloseMenu(const qzr::CPopupMenu& popup)
{
    ::PostMessageW(popup.m_owner, WM_KEYDOWN, VK_ESCAPE, 1);
}

RECT WindowRect(HWND window)
{
    // Zeroed so that a failed GetWindowRect yields an empty rectangle instead of stray values.
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

// The bed on folder c of the picture tree with every panel pinned.
class MenuCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without a
        // started program.
        ASSERT_TRUE(m_bed.StartAt(m_tree.c));
        m_bed.Frame().SetMenuPanelPinned(true);
        m_bed.Frame().SetSidePanelPinned(true);
        m_bed.Frame().SetPlayPanelPinned(true);
        // Messages from starting up are dropped, so the tests can compare the whole error list
        // with what they caused.
        m_bed.Msg().Clear();
    }
    // A test's runner captures that test's locals by reference, so it must not stay installed
    // after the body has ended.
    void TearDown() override { fvt::GetDialogRunners() = m_previousRunners; }

    fvt::CCommandMainViewMenu& ViewMenu() { return m_bed.SlotAs<fvt::CCommandMainViewMenu>(fvt::kMainViewMenuSlot); }
    // The tree, search and play menus appear in this popup of the command bar, whereas the view's
    // menu has a popup of its own.
    qzr::CPopupMenu& BarPopup() { return *m_bed.Frame().GetCommandBar()->GetPopupMenu(); }

    CProgramBed m_bed;
    CPictureTree m_tree{m_bed.Root()};
    fvt::CDialogRunners m_previousRunners = fvt::GetDialogRunners();
    // Declared last and so destroyed first: the timer stops and the queue empties while the bed
    // still exists.
    CStepTimer m_timer;
};

// The unsharp filter, chosen with the right button, asks for its parameters:
// an item of the view's menu with it shows what origin its command sees.
TEST_F(MenuCommandTest, ARightReleaseRunsTheItemWithOrigin2AndTheOriginComesBack)
{
    m_bed.Setting().UI.ContextMenuFlags |= fvt::ContextMenuFlags::ShowAllForFolder;
    ::AppendMenuW(::GetSubMenu(ViewMenu().m_menu.get(), 1), MF_STRING, ID_FILTER_UNSHARP, L"Unsharp");
    std::vector<int> origins;
    bool openInside = false;
    bool throwInside = false;
    // The runner notes the origin and whether the menu still counts as showing while its command
    // runs, then answers Cancel or throws.
    fvt::GetDialogRunners().filters.Of<fvt::CUnsharpSetting>() =
        [&](HWND, const CSimpleFontSetting&, fvt::CUnsharpSetting&,
            const std::function<void(const fvt::CUnsharpSetting&)>&) -> INT_PTR {
        origins.push_back(fvt::GetCommandOrigin());
        openInside = m_bed.Table().IsContextMenuShowing();
        if (throwInside)
            throw my::CException(IDS_INTERNAL_ERROR, L"scripted");
        return IDCANCEL;
    };
    fvt::CMainView& view = m_bed.View();
    view.SetCommandPoint(POINT{20, 20});
    for (const bool right : {true, false, true}) {
        SCOPED_TRACE(right);
        // True once the runner has been called exactly once. Pass one (right) records 2 and
        // cancels. Pass two (left) sets the flag, but the runner is not called, so nothing throws
        // and the size stays 1. Pass three (right) records 2 again and throws, which gives the two
        // origins and the single error checked at the end.
        throwInside = origins.size() == 1;
        // A marker value that neither release uses. Finding it again after the menu shows that the
        // buttons were restored, also when the command threw.
        view.SetInvokingButtons(MK_MBUTTON);
        g_steps.push_back([&] { EXPECT_TRUE(ReleaseOver(*ViewMenu().GetPopup(), ID_FILTER_UNSHARP, right)); });
        m_bed.Table().RunContextMenu(1);
        EXPECT_EQ(static_cast<UINT>(MK_MBUTTON), view.GetInvokingButtons());
        EXPECT_FALSE(m_bed.Table().IsContextMenuShowing());
        EXPECT_EQ(right, ViewMenu().m_rightButton);
    }
    view.SetCommandPoint(std::nullopt);
    // The left release toggled the filter without its dialog.
    EXPECT_EQ((std::vector<int>{2, 2}), origins);
    EXPECT_TRUE(openInside);
    EXPECT_EQ(std::vector<UINT>{IDS_INTERNAL_ERROR}, m_bed.Msg().m_errors);
}

// Shift+F10, the Menu key and the system's keyboard WM_CONTEXTMENU open the
// view's menu as a file list's does: at the focused picture, for it alone
// while the menu shows.
TEST_F(MenuCommandTest, TheKeyboardOpensTheViewsMenuAtTheFocusedPicture)
{
    ASSERT_TRUE(m_bed.WaitViewIdle());
    fvt::CMainView& view = m_bed.View();
    const fvt::CLayoutPtr layout = view.GetLayout();
    ASSERT_TRUE(layout);
    // The last picture, and not the first one, so that a menu which fell back to index 0 would be
    // noticed.
    const int focused = static_cast<int>(view.GetShownTargets().size()) - 1;
    ASSERT_GE(focused, 1);
    view.SetFocusIndex(focused);
    // Targets and cells are numbered separately, so the target index has to be converted before
    // the cell is looked up. The rectangle is then mapped to screen coordinates to be comparable
    // with the menu's window.
    RECT image = layout->m_cells[static_cast<size_t>(layout->CellIndexFromTarget(focused))]->m_imageRect;
    ::MapWindowPoints(view.m_hWnd, nullptr, reinterpret_cast<POINT*>(&image), 2);
    ::SetFocus(view.m_hWnd);
    // The messages are built as Windows sends them. KF_REPEAT and KF_UP in the high word mark a
    // key that was down and is now released. A WM_CONTEXTMENU position of 0xFFFFFFFF, that is -1
    // and -1, means the keyboard asked for the menu.
    const struct
    {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool shift;
    } keys[] = {
        {"Shift+F10", WM_SYSKEYDOWN, VK_F10, 1, true},
        {"Menu key", WM_KEYUP, VK_APPS, 1 | (LPARAM{KF_REPEAT | KF_UP} << 16), false},
        {"WM_CONTEXTMENU", WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view.m_hWnd), 0xFFFFFFFF, false},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        // The focused index lasts for one command; each menu clears it.
        view.SetFocusIndex(focused);
        BYTE state[256]{};
        // The high bit, 0x80, marks a key as down in this thread's key table. A sent message does
        // not change that table, so Shift has to be set by hand, and released again before the
        // next key.
        state[VK_SHIFT] = key.shift ? 0x80 : 0;
        ::SetKeyboardState(state);
        // The starting values are ones the checks below reject, so a step that did not run fails
        // the test.
        bool open = false;
        bool alone = false;
        int subMenu = -1;
        RECT menu{};
        g_steps.push_back([&] {
            open = ViewMenu().IsOpen();
            subMenu = ViewMenu().m_subMenu;
            menu = WindowRect(ViewMenu().GetPopup()->m_hWnd);
            const fvt::CTargets& targets = view.GetShownTargets();
            // Exactly one target is selected and it is the focused one; the count alone would also
            // accept another picture.
            alone = std::count_if(targets.begin(), targets.end(), [](const auto& t) { return t->IsSelected(); }) == 1
                    && targets[static_cast<size_t>(focused)]->IsSelected();
            CloseMenu(*ViewMenu().GetPopup());
        });
        ::SendMessageW(view.m_hWnd, key.message, key.wParam, key.lParam);
        state[VK_SHIFT] = 0;
        ::SetKeyboardState(state);
        EXPECT_TRUE(open);
        EXPECT_EQ(0, subMenu) << "the picture's menu";
        EXPECT_TRUE(alone);
        EXPECT_TRUE(::PtInRect(&image, POINT{menu.left, menu.top}))
            << "the menu at " << menu.left << "," << menu.top << ", the picture at " << image.left << ","
            << image.top << "-" << image.right << "," << image.bottom;
        // The selection was lent to the menu and is gone once the menu has closed.
        EXPECT_FALSE(fvt::HasTargetSelection(view.GetShownTargets()));
    }
}

TEST_F(MenuCommandTest, TheViewMenusTitleShowsWhatTheWheelChanges)
{
    ASSERT_TRUE(m_bed.WaitViewIdle());
    const fvt::CLayout* layout = m_bed.View().GetLayout().get();
    ASSERT_NE(nullptr, layout);
    const std::wstring hint = L" - use the mouse wheel to zoom";
    // The loupe is set to a rate of 1.5 and a size of 200 x 100 below. At 144 DPI the width shows
    // as 200 * 144 / 96 = 300; with useHeight the height is scaled too, 100 to 150, otherwise the
    // width is shown twice.
    const struct
    {
        WheelAction action;
        bool loupe;
        bool useHeight;
        std::wstring text;
    } cases[] = {
        {WheelAction::Zoom, false, false, fvt::FormatZoomText(layout)},
        {WheelAction::ZoomRev, false, false, fvt::FormatZoomText(layout)},
        {WheelAction::LoupeRate, true, false, L"150%"},
        {WheelAction::LoupeSizeRev, true, false, L"300 x 300"},
        {WheelAction::LoupeSize, true, true, L"300 x 150"},
        {WheelAction::MarginCx, false, false, fvt::FormatMarginText(layout)},
        {WheelAction::PageScroll, false, false, L""},
    };
    // A separate setting takes over the bed's values, so the changes below do not reach the
    // running program.
    CSetting setting;
    setting.Assign(m_bed.Setting());
    setting.Loupe.Rate = 1.5;
    setting.Loupe.Size = {200, 100};
    for (const auto& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.action));
        // The Show flag decides which of the two wheel actions the title follows. The action under
        // test goes into that field and the other one gets a filler.
        setting.UI.ContextMenuWheelAction = test.loupe ? WheelAction::LineScroll : test.action;
        setting.UI.LoupeContextMenuWheelAction = test.loupe ? test.action : WheelAction::Zoom;
        setting.Loupe.Flags = (test.loupe ? DWORD{fvt::LoupeFlags::Show} : 0) | (test.useHeight ? DWORD{fvt::LoupeFlags::UseHeight} : 0);
        setting.UI.ContextMenuFlags = 0;
        EXPECT_EQ(test.text, fvt::FormatMainViewMenuTitle(setting, layout, {144, 144}));
        setting.UI.ContextMenuFlags = fvt::ContextMenuFlags::ShowHelp;
        // The hint follows even an empty text, so PageScroll yields the hint alone.
        EXPECT_EQ(test.text + hint, fvt::FormatMainViewMenuTitle(setting, layout, {144, 144}));
    }
}

TEST_F(MenuCommandTest, TheTreeMenuHighlightsAnotherItemForTheCommandOnly)
{
    fvt::CFolderView* tree = m_bed.Frame().GetSidePanel()->GetSideTab().GetActiveTreeView();
    ASSERT_NE(nullptr, tree);
    // The tree may select the folder some time after the program has started, so the test waits
    // for the item named c before it takes handles.
    ASSERT_TRUE(CProgramBed::WaitFor([&] {
        std::wstring text;
        return GetTreeItemText(*tree, tree->GetSelectedItem(), text) && text == L"c";
    }));
    const HTREEITEM caret = tree->GetSelectedItem();
    const HTREEITEM parent = tree->GetParentItem(caret);
    ASSERT_NE(nullptr, parent);
    // GetItemRect fails for an item that is scrolled out of view or lies under a collapsed parent.
    tree->EnsureVisible(parent);
    RECT item{};
    ASSERT_TRUE(tree->GetItemRect(parent, &item, TRUE));
    POINT point{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ::ClientToScreen(tree->m_hWnd, &point);
    HTREEITEM highlighted = nullptr;
    bool menuShown = false;
    g_steps.push_back([&] {
        highlighted = tree->GetDropHilightItem();
        menuShown = ::IsWindowVisible(BarPopup().m_hWnd) != FALSE;
        CloseMenu(BarPopup());
    });
    m_bed.Table().ShowFolderViewMenu(point);
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(parent, highlighted);
    // The highlight lasts as long as the menu, and the selection stays on the folder being shown
    // throughout.
    EXPECT_EQ(nullptr, tree->GetDropHilightItem());
    EXPECT_EQ(caret, tree->GetSelectedItem());

    // On the current item nothing is highlighted.
    ASSERT_TRUE(tree->GetItemRect(caret, &item, TRUE));
    point = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ::ClientToScreen(tree->m_hWnd, &point);
    // Preset to an item, so the null expected below can come only from the step.
    highlighted = parent;
    g_steps.push_back([&] {
        highlighted = tree->GetDropHilightItem();
        CloseMenu(BarPopup());
    });
    m_bed.Table().ShowFolderViewMenu(point);
    EXPECT_EQ(nullptr, highlighted);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(MenuCommandTest, TheSearchMenuHangsBelowItsButtonWithTheFiltersOfNow)
{
    const HWND button = m_bed.Frame().GetAddressBar()->GetDlgItem(ID_SEARCH_MENU);
    fvt::CSearchTexts& filters = m_bed.Setting().Search.FileFilters;
    // The loop removes a filter after the first menu, and the second menu should still have one to
    // show.
    ASSERT_GE(filters.size(), 2u);
    // Both numbers are computed before the loop starts. With three filters they are 3 and 2, and
    // the pop_back at the end of the first pass makes the second come true. The menu must
    // therefore be filled anew when it opens.
    for (size_t expected : {filters.size(), filters.size() - 1}) {
        SCOPED_TRACE(expected);
        RECT menu{};
        size_t shown = 0;
        g_steps.push_back([&] {
            menu = WindowRect(BarPopup().m_hWnd);
            for (const auto& item : BarPopup().GetItems())
                shown += item->m_id >= ID_FILE_FILTER_FIRST ? 1 : 0;
            CloseMenu(BarPopup());
        });
        m_bed.Table().RunSlot(fvt::kSearchMenuSlot);
        EXPECT_EQ(expected, shown);
        // The right edges line up and the menu starts at the button's lower edge or below it.
        EXPECT_EQ(WindowRect(button).right, menu.right);
        EXPECT_GE(menu.top, WindowRect(button).bottom);
        filters.pop_back();
    }
}

TEST_F(MenuCommandTest, ThePlayMenuStandsAboveItsButton)
{
    const HWND button = m_bed.Frame().GetPlayPanel()->GetDlgItem(fvt::CPlayPanel::kPlayMenuButtonId);
    RECT menu{};
    g_steps.push_back([&] {
        menu = WindowRect(BarPopup().m_hWnd);
        CloseMenu(BarPopup());
    });
    m_bed.Table().RunSlot(fvt::kPlayMenuSlot);
    // Here the left edges line up, and the menu ends at or above the button's top.
    EXPECT_EQ(WindowRect(button).left, menu.left);
    EXPECT_LE(menu.bottom, WindowRect(button).top);
}

TEST_F(MenuCommandTest, TheCustomButtonRunsWhatTheSettingNames)
{
    // No custom button type has been chosen yet, so the command reports an error instead of
    // running something.
    m_bed.Command(ID_CUSTOM_BUTTON);
    ASSERT_EQ(std::vector<UINT>{IDS_INTERNAL_ERROR}, m_bed.Msg().m_errors);
    EXPECT_EQ(L"Internal error\n\nCustomButtonType::None is specified", m_bed.Msg().m_errorTexts[0]);

    // "DeleteFolder" refuses as "Delete folder" does while editing is off.
    m_bed.Setting().UI.CustomButtonType = fvt::CustomButtonType::DeleteFolder;
    // With editing off the command is refused, so folder c survives both runs; the last check
    // confirms it.
    m_bed.Setting().UI.EditFlags &= ~fvt::EditFlags::CanEditCommand;
    m_bed.Msg().Clear();
    m_bed.Command(ID_DELETE_FOLDER);
    const std::vector<UINT> folderErrors = m_bed.Msg().m_errors;
    // Without this, two empty lists would compare equal and the comparison below would prove
    // nothing.
    ASSERT_EQ(1u, folderErrors.size());
    m_bed.Msg().Clear();
    m_bed.Command(ID_CUSTOM_BUTTON);
    EXPECT_EQ(folderErrors, m_bed.Msg().m_errors);
    EXPECT_EQ(m_bed.Table().Probe(ID_DELETE_FOLDER), m_bed.Table().Probe(ID_CUSTOM_BUTTON));
    EXPECT_TRUE(std::filesystem::exists(m_tree.c));
}

}  // namespace
