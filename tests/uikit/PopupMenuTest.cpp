/*
 * Drives CPopupMenu through real windows and messages, and checks item parsing, metric scaling and
 * icon loading beside it. Track blocks in the menu's message loop until the menu closes, so a test
 * prepares its input first: keys are posted to the thread's queue, and functions in g_steps run
 * from a timer while the menu is open. CMenuOwner supplies the window and the timer and records
 * what the menu tells its owner. A test has to queue something that ends the menu, such as Escape
 * or a choice, or Track does not return.
 */
#include "uikit/menus/PopupMenu.h"

#include "atl/AtlImageList.h"
#include "imaging/Dib.h"
#include "uikit/drawing/ColorUtil.h"
#include "uikit/menus/MenuItem.h"
#include "uikit/menus/ToolBarResource.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"
#include "support/Screenshot.h"
#include "support/TimerSteps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <vector>

namespace {

using fvt_test::CHiddenWindow;
using qzr::CPopupMenu;

// Command ids of the items in CTestMenu. None is 0, as that is the result for a menu closed
// without a choice.
constexpr UINT kCut = 101, kCopy = 102, kPaste = 103, kDisabled = 104, kSub1 = 201, kSub2 = 202;

// A reference, not a copy: the timer callback works on the shared queue itself.
std::deque<std::function<void()>>& g_steps = fvt_test::TimerSteps();

// Owner window for the menus under test, plus the timer that runs the steps. Its handler only
// watches: it sets no result and returns false for every message.
class CMenuOwner
{
public:
    CMenuOwner()
        : m_window([this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT&) {
              if (msg == WM_INITMENUPOPUP && m_onInit)
                  m_onInit(reinterpret_cast<HMENU>(wParam));
              if (msg == WM_COMMAND)
                  m_commands.push_back(LOWORD(wParam));
              // A flags word of 0xFFFF is the notice that the menu has closed, not a selection.
              if (msg == WM_MENUSELECT && HIWORD(wParam) == 0xFFFF)
                  ++m_closeNotices;
              (void)lParam;
              return false;
          })
    {
        // The system hands out WM_TIMER only when no posted message waits, so keys posted earlier
        // are handled before the next step looks at the menu.
        m_timer = ::SetTimer(nullptr, 0, 30, fvt_test::RunTimerStep);
    }
    ~CMenuOwner()
    {
        ::KillTimer(nullptr, m_timer);
        // Steps left over refer to locals of the finished test and must not run in the next one.
        g_steps.clear();
    }

    HWND Handle() const { return m_window.Handle(); }
    // The low word of lParam is the repeat count, so a repeat of 3 is one message that moves the
    // selection three times.
    void PostKey(UINT key, WORD repeat = 1) { ::PostMessageW(Handle(), WM_KEYDOWN, key, repeat); }

    std::function<void(HMENU)> m_onInit;
    std::vector<UINT> m_commands;
    int m_closeNotices = 0;

private:
    // Declared after the members its handler uses: it is created after them and destroyed before
    // them, so messages during either find them alive.
    CHiddenWindow m_window;
    UINT_PTR m_timer = 0;
};

// "Cu&t", "&Copy", a separator, "&Paste\tCtrl+V", a disabled "&Delete" and a
// sub-menu "&More" of two items.
struct CTestMenu
{
    CTestMenu()
    {
        sub = ::CreatePopupMenu();
        ::AppendMenuW(sub, MF_STRING, kSub1, L"Sub &one");
        ::AppendMenuW(sub, MF_STRING, kSub2, L"Sub &two");
        // Positions, as GetSelection and GetItems count them: Cut 0, Copy 1, the separator 2,
        // Paste 3, Delete 4, More 5.
        menu = ::CreatePopupMenu();
        ::AppendMenuW(menu, MF_STRING, kCut, L"Cu&t");
        ::AppendMenuW(menu, MF_STRING, kCopy, L"&Copy");
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING, kPaste, L"&Paste\tCtrl+V");
        ::AppendMenuW(menu, MF_STRING | MF_GRAYED, kDisabled, L"&Delete");
        ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"&More");
    }
    // DestroyMenu also frees the sub-menu, which belongs to menu once it is appended.
    ~CTestMenu() { ::DestroyMenu(menu); }

    HMENU menu = nullptr;
    HMENU sub = nullptr;
};

// Shows the picture the menu handed to the window system.
class CSurfaceMenu : public CPopupMenu
{
public:
    const std::shared_ptr<CDibSection>& Surface() const { return GetSurface(); }
};

// With TPM_RETURNCMD the result is the chosen id, or 0 for none. Without it the result only tells
// success, and the id reaches the owner as WM_COMMAND.
UINT Track(CPopupMenu& popup, CMenuOwner& owner, HMENU menu, UINT flags = TPM_RETURNCMD, POINT at = {100, 100})
{
    popup.m_owner = owner.Handle();
    return popup.TrackPopupMenu(menu, flags, at.x, at.y, nullptr);
}

TEST(MenuItemTest, StringSplitsAtTheFirstTabAndTakesTheMnemonic)
{
    Gdiplus::CMenuItem item;
    item.SetMenuString(L"&Open\tCtrl+O\tx");
    EXPECT_EQ(item.m_text, L"&Open");
    // The shortcut part keeps its leading tab and any later ones.
    EXPECT_EQ(item.m_shortcut, L"\tCtrl+O\tx");
    EXPECT_EQ(item.m_mnemonic, L'O');
    item.SetMenuString(L"Open parent");
    EXPECT_EQ(item.m_shortcut, L"");
    EXPECT_EQ(item.m_mnemonic, 0);
    item.SetText(L"Cu&t");
    EXPECT_EQ(item.m_mnemonic, L't');
    // The mnemonic is stored as written, here in lower case, while key codes for letters are upper
    // case, so the match must ignore case.
    EXPECT_TRUE(item.MatchesKey('T'));
    // No character follows the ampersand, so there is no mnemonic.
    item.SetText(L"End&");
    EXPECT_EQ(item.m_mnemonic, 0);
    // A punctuation mnemonic answers no key: 0x2E is Delete, not ".".
    item.SetText(L"&.");
    EXPECT_FALSE(item.MatchesKey(VK_DELETE));
    item.SetText(L"&1");
    EXPECT_TRUE(item.MatchesKey('1'));
}

TEST(PopupMenuTest, ArrowsAndEnterChooseTheItem)
{
    CTestMenu test;
    CMenuOwner owner;
    CPopupMenu popup;
    // With nothing selected the first Down goes to Cut and the second to Copy.
    owner.PostKey(VK_DOWN);
    owner.PostKey(VK_DOWN);
    owner.PostKey(VK_RETURN);
    EXPECT_EQ(Track(popup, owner, test.menu), kCopy);
    EXPECT_FALSE(popup.m_hWnd);
    EXPECT_EQ(owner.m_closeNotices, 1);
    // A command posted to the owner would only arrive now, so the queue is emptied before checking
    // that there was none.
    fvt_test::PumpMessages();
    EXPECT_TRUE(owner.m_commands.empty());

    owner.PostKey(VK_DOWN);
    owner.PostKey(VK_DOWN);
    owner.PostKey(VK_RETURN);
    EXPECT_EQ(Track(popup, owner, test.menu, 0), 1u);
    fvt_test::PumpMessages();
    EXPECT_EQ(owner.m_commands, std::vector<UINT>{kCopy});
}

TEST(PopupMenuTest, ArrowsSkipSeparatorsAndWrap)
{
    CTestMenu test;
    CMenuOwner owner;
    CPopupMenu popup;
    owner.PostKey(VK_UP);  // the last item, the sub-menu
    owner.PostKey(VK_DOWN, 3);  // wraps to Cut, Copy, then skips the separator
    owner.PostKey(VK_RETURN);
    EXPECT_EQ(Track(popup, owner, test.menu), kPaste);

    // By position: Down selects 0, Up wraps to 5, Up goes to 4, where Enter does nothing, and the
    // last two go to 3 and, past the separator at 2, to 1.
    owner.PostKey(VK_DOWN);
    owner.PostKey(VK_UP);  // from the first back to the last
    owner.PostKey(VK_UP);  // the disabled item is not skipped
    owner.PostKey(VK_RETURN);  // nothing: disabled
    owner.PostKey(VK_UP, 2);  // Paste, then past the separator to Copy
    owner.PostKey(VK_RETURN);
    EXPECT_EQ(Track(popup, owner, test.menu), kCopy);
}

TEST(PopupMenuTest, MnemonicsChooseCycleOrBeep)
{
    CTestMenu test;
    CMenuOwner owner;
    CPopupMenu popup;
    // One item alone has this mnemonic, so the key chooses it without Enter.
    owner.PostKey('T');
    EXPECT_EQ(Track(popup, owner, test.menu), kCut);
    owner.PostKey('C');
    EXPECT_EQ(Track(popup, owner, test.menu), kCopy);

    owner.PostKey('D');  // only a disabled item: nothing chosen
    owner.PostKey(VK_ESCAPE);
    EXPECT_EQ(Track(popup, owner, test.menu), 0u);

    HMENU shared = ::CreatePopupMenu();
    ::AppendMenuW(shared, MF_STRING, 1, L"&Alpha");
    ::AppendMenuW(shared, MF_STRING, 2, L"B");
    ::AppendMenuW(shared, MF_STRING, 3, L"&Another");
    // A mnemonic shared by two items only moves the selection between them. Three presses give 0,
    // 2 and 0 again, passing over B, which has no mnemonic; Enter then chooses id 1.
    int selections[3] = {};
    g_steps = {};
    owner.PostKey('A');
    // Each step reads the result of the key before it and then posts the next. Posting the three
    // keys together would show just the final selection.
    g_steps.push_back([&] { selections[0] = popup.GetSelection(); owner.PostKey('A'); });
    g_steps.push_back([&] { selections[1] = popup.GetSelection(); owner.PostKey('A'); });
    g_steps.push_back([&] { selections[2] = popup.GetSelection(); owner.PostKey(VK_RETURN); });
    EXPECT_EQ(Track(popup, owner, shared), 1u);
    EXPECT_EQ(selections[0], 0);
    EXPECT_EQ(selections[1], 2);
    EXPECT_EQ(selections[2], 0);
    ::DestroyMenu(shared);
}

TEST(PopupMenuTest, EscapeClosesTheChainAndLeftOnlyTheInnermost)
{
    CTestMenu test;
    CMenuOwner owner;
    CPopupMenu popup;
    std::vector<HMENU> inits;
    owner.m_onInit = [&](HMENU menu) { inits.push_back(menu); };
    // The mnemonic opens the sub-menu, and a single Escape then has to close both menus.
    owner.PostKey('M');
    g_steps.push_back([&] {
        EXPECT_TRUE(popup.GetChild() && popup.GetChild()->m_hWnd);
        owner.PostKey(VK_ESCAPE);
    });
    EXPECT_EQ(Track(popup, owner, test.menu), 0u);
    // Each menu announces itself to the owner once, the root before its sub-menu.
    EXPECT_EQ(inits, (std::vector<HMENU>{test.menu, test.sub}));
    EXPECT_FALSE(popup.GetChild());

    owner.PostKey('M');
    owner.PostKey(VK_LEFT);
    // Left has closed the sub-menu but kept the root open with More selected. Right opens it again
    // on its first item, so one Down reaches the second.
    g_steps.push_back([&] {
        EXPECT_TRUE(popup.m_hWnd);
        EXPECT_FALSE(popup.GetChild());
        EXPECT_EQ(popup.GetSelection(), 5);
        owner.PostKey(VK_RIGHT);
        owner.PostKey(VK_DOWN);
        owner.PostKey(VK_RETURN);
    });
    EXPECT_EQ(Track(popup, owner, test.menu), kSub2);
}

// As the system's menus: a sub-menu the keyboard opens (its mnemonic, Right
// or Enter on its item) starts on its first item, and says so to the owner,
// so that a menu bar knows the next Right leaves the sub-menu.
TEST(PopupMenuTest, ASubMenuOpenedFromTheKeyboardSelectsItsFirstItem)
{
    // Up from no selection lands on the last item, More, which Right or Enter then opens.
    const std::vector<std::vector<UINT>> ways = {{'M'}, {VK_UP, VK_RIGHT}, {VK_UP, VK_RETURN}};
    for (const std::vector<UINT>& keys : ways) {
        SCOPED_TRACE(keys.back());
        CTestMenu test;
        CMenuOwner owner;
        CPopupMenu popup;
        std::vector<UINT> selected;
        CHiddenWindow watcher([&](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (msg == WM_MENUSELECT && lParam == reinterpret_cast<LPARAM>(test.sub))
                selected.push_back(LOWORD(wParam));
            return false;
        });
        for (const UINT key : keys)
            owner.PostKey(key);
        // GetSelection gives -1 for no selection, so -2 marks a child that was not there or a step
        // that did not run.
        int childSelection = -2;
        g_steps.push_back([&] {
            const auto& child = popup.GetChild();
            childSelection = child ? child->GetSelection() : -2;
            owner.PostKey(VK_ESCAPE);
        });
        // The menu belongs to watcher while the keys are posted to owner: the menu's loop takes
        // them from the thread's queue whatever window they name.
        popup.m_owner = watcher.Handle();
        popup.TrackPopupMenu(test.menu, TPM_RETURNCMD, 100, 100, nullptr);
        EXPECT_EQ(childSelection, 0);
        EXPECT_EQ(selected, std::vector<UINT>{kSub1});
    }
}

// A menu resource leaves the id of an item that opens a sub-menu 0: its
// selection still tells the owner it is such an item, as the system's menus
// do, so that a menu bar leaves the next Right to the popup.
TEST(PopupMenuTest, SelectingASubMenuItemSaysSoToTheOwner)
{
    CTestMenu test;
    const HMENU sub = ::CreatePopupMenu();
    ::AppendMenuW(sub, MF_STRING, kSub1, L"Sub &one");
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    // MIIM_ID is left out, so the item's id stays 0.
    item.fMask = MIIM_SUBMENU | MIIM_STRING;
    // Once inserted, the sub-menu belongs to test.menu and is destroyed with it.
    item.hSubMenu = sub;
    item.dwTypeData = const_cast<wchar_t*>(L"Rate");
    ::InsertMenuItemW(test.menu, ::GetMenuItemCount(test.menu), TRUE, &item);
    CMenuOwner owner;
    CPopupMenu popup;
    std::vector<WPARAM> selected;
    CHiddenWindow watcher([&](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT&) {
        if (msg == WM_MENUSELECT && lParam == reinterpret_cast<LPARAM>(test.menu))
            selected.push_back(wParam);
        return false;
    });
    owner.PostKey(VK_UP);  // from no selection to the last item
    g_steps.push_back([&] { owner.PostKey(VK_ESCAPE); });
    popup.m_owner = watcher.Handle();
    popup.TrackPopupMenu(test.menu, TPM_RETURNCMD, 100, 100, nullptr);
    const WPARAM last = static_cast<WPARAM>(::GetMenuItemCount(test.menu) - 1);
    // For an item that opens a sub-menu the low word is its position, not its id. The new item is
    // the seventh, so the value is position 6 with the two flags in the high word.
    EXPECT_EQ(selected, std::vector<WPARAM>{MAKEWPARAM(last, MF_POPUP | MF_HILITE)});
}

TEST(PopupMenuTest, PressOutsideHidesAndReleaseDestroysUnseenByTheWindowBelow)
{
    CTestMenu test;
    CMenuOwner owner;
    int clicks = 0;
    // The window starts at 500, 400, so its client point 100, 80 is the screen point 600, 480 used
    // below, away from the menu at 100, 100.
    CHiddenWindow below(
        [&](UINT msg, WPARAM, LPARAM, LRESULT&) {
            clicks += msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP;
            return false;
        },
        {500, 400, 700, 560});
    below.ShowOnTop();
    CPopupMenu popup;
    g_steps.push_back([&] {
        ::SetCursorPos(600, 480);
        ::PostMessageW(below.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 80));
    });
    // The press has only hidden the menu. Its window lives on to take the release as well, which
    // would otherwise reach the window below.
    g_steps.push_back([&] {
        EXPECT_TRUE(popup.m_hWnd);
        EXPECT_FALSE(popup.IsWindowVisible());
        ::PostMessageW(below.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(100, 80));
    });
    EXPECT_EQ(Track(popup, owner, test.menu), 0u);
    EXPECT_FALSE(popup.m_hWnd);
    // A click that was let through would be delivered here, before the count is checked.
    fvt_test::PumpMessages();
    EXPECT_EQ(clicks, 0);
}

// The move the system reports when a menu appears under a resting pointer
// selects nothing: a keyboard user keeps the selection the keys gave.
TEST(PopupMenuTest, APointerRestingWhereTheMenuOpensSelectsNothing)
{
    CTestMenu test;
    CMenuOwner owner;
    CPopupMenu popup;
    ::SetCursorPos(110, 130);
    int selection = -2;
    // Stands for the move the system reports. The pointer has not moved since the menu opened at
    // 100, 100, so the item under it must stay unselected.
    g_steps.push_back([&] { ::PostMessageW(owner.Handle(), WM_MOUSEMOVE, 0, 0); });
    g_steps.push_back([&] {
        selection = popup.GetSelection();
        owner.PostKey(VK_ESCAPE);
    });
    Track(popup, owner, test.menu);
    EXPECT_EQ(selection, -1);
}

TEST(PopupMenuTest, ReleaseOverAnItemChoosesItWithTheButton)
{
    CTestMenu test;
    CMenuOwner owner;
    CPopupMenu popup;
    g_steps.push_back([&] {
        // Item rectangles are in the menu's client coordinates and SetCursorPos takes screen ones,
        // hence the mapping. The messages that follow carry no position; the cursor gives it.
        RECT item = popup.GetItems()[1]->m_rect;
        ::MapWindowPoints(popup, nullptr, reinterpret_cast<POINT*>(&item), 2);
        ::SetCursorPos(item.left + 10, item.top + 5);
        ::PostMessageW(owner.Handle(), WM_MOUSEMOVE, 0, 0);
        ::PostMessageW(owner.Handle(), WM_RBUTTONUP, 0, 0);
    });
    EXPECT_EQ(Track(popup, owner, test.menu), kCopy);
    EXPECT_TRUE(popup.m_rightButtonChosen);
}

TEST(PopupMenuTest, CaptionCloseClickPostsClose)
{
    CTestMenu test;
    CMenuOwner owner;
    bool closed = false;
    CHiddenWindow other([&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        closed = closed || msg == WM_CLOSE;
        // Returning true for WM_CLOSE marks it as handled, so the window is not destroyed by it.
        return msg == WM_CLOSE;
    });
    CPopupMenu popup;
    ::PostMessageW(other.Handle(), WM_NCLBUTTONDOWN, HTCLOSE, 0);
    EXPECT_EQ(Track(popup, owner, test.menu), 0u);
    // The close request is posted and arrives after the menu has gone, so the queue is polled for
    // it.
    EXPECT_TRUE(fvt_test::PollUntil([&] { return closed; }));
}

TEST(PopupMenuTest, QueuedQuitStaysQueued)
{
    CTestMenu test;
    CMenuOwner owner;
    CPopupMenu popup;
    ::PostQuitMessage(7);
    EXPECT_EQ(Track(popup, owner, test.menu), 0u);
    EXPECT_FALSE(popup.m_hWnd);
    MSG msg;
    // WM_QUIT has to remain for the program's outer loop with its exit code intact. Removing it
    // here also keeps it from ending the menu of a later test.
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST(PopupMenuTest, CollapsedRootExpandsPastTheDragDistanceOrOnDown)
{
    CTestMenu test;
    CMenuOwner owner;
    CPopupMenu popup;
    popup.m_collapsible = true;
    popup.SetTitle(L"Title");
    popup.SetCollapsed(true);
    bool collapsedAfterSmallMove = false;
    // The menu takes its opening point from the last message's position.
    ::SetCursorPos(100, 100);
    ::PostMessageW(owner.Handle(), WM_NULL, 0, 0);
    // Handling the posted message makes 100, 100 the last message position, from which the drag
    // distance is then measured.
    fvt_test::PumpMessages();
    g_steps.push_back([&] {
        ::SetCursorPos(101, 101);
        ::PostMessageW(owner.Handle(), WM_MOUSEMOVE, 0, 0);
    });
    // One pixel each way was within the drag distance; the next move goes five pixels beyond it in
    // both directions.
    g_steps.push_back([&] {
        collapsedAfterSmallMove = popup.IsCollapsed();
        ::SetCursorPos(100 + ::GetSystemMetrics(SM_CXDRAG) + 5, 100 + ::GetSystemMetrics(SM_CYDRAG) + 5);
        ::PostMessageW(owner.Handle(), WM_MOUSEMOVE, 0, 0);
    });
    g_steps.push_back([&] {
        EXPECT_FALSE(popup.IsCollapsed());
        owner.PostKey(VK_ESCAPE);
    });
    Track(popup, owner, test.menu);
    EXPECT_TRUE(collapsedAfterSmallMove);

    popup.SetCollapsed(true);
    owner.PostKey('T');  // a collapsed root answers no mnemonic
    // This one key expands the root and selects its first item, which Enter then chooses.
    owner.PostKey(VK_DOWN);
    owner.PostKey(VK_RETURN);
    EXPECT_EQ(Track(popup, owner, test.menu), kCut);
}

TEST(PopupMenuTest, SizeFollowsTheFontTitleAndWorkArea)
{
    CMenuOwner owner;
    CPopupMenu popup;
    // Without items the window shrinks to its fixed parts, so the expected size is a plain sum of
    // metrics.
    HMENU empty = ::CreatePopupMenu();
    RECT rect{};
    // The rectangle has to be read from a step, as the window is gone when Track returns.
    g_steps.push_back([&] {
        popup.GetWindowRect(&rect);
        owner.PostKey(VK_ESCAPE);
    });
    Track(popup, owner, empty);
    const qzr::CPopupMenuMetrics s = qzr::ScaleMetrics({}, popup.GetFontHeight());
    ASSERT_GT(popup.GetFontHeight(), 0);
    EXPECT_EQ(rect.right - rect.left, s.marginLeft + s.iconColumnWidth + s.iconTextGap + s.textShortcutGap
                                          + s.arrowColumnWidth + s.marginRight);
    EXPECT_EQ(rect.bottom - rect.top, s.marginTop + s.marginBottom);

    popup.m_collapsible = true;
    popup.SetTitle(L"A title much longer than any item of this menu");
    g_steps.push_back([&] {
        popup.GetWindowRect(&rect);
        owner.PostKey(VK_ESCAPE);
    });
    Track(popup, owner, empty);
    EXPECT_GT(popup.GetTitleWidth(), 0);
    // The title row is now wider than the bare item columns and decides the width. In height it
    // adds one text line and the gap below it.
    EXPECT_EQ(rect.right - rect.left,
              s.marginLeft + popup.GetTitleWidth() + s.arrowColumnWidth + s.titleIndent + s.marginRight);
    EXPECT_EQ(rect.bottom - rect.top, s.marginTop + s.linePadding + s.fontHeight + s.titleGap + s.marginBottom);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    g_steps.push_back([&] {
        popup.GetWindowRect(&rect);
        owner.PostKey(VK_ESCAPE);
    });
    // Opened five pixels from the right edge of the work area, the menu has to move left until it
    // ends exactly there.
    Track(popup, owner, empty, TPM_RETURNCMD, {monitor.rcWork.right - 5, 50});
    EXPECT_EQ(rect.right, monitor.rcWork.right);
    ::DestroyMenu(empty);
}

TEST(PopupMenuTest, EveryMetricScalesWithTheFontHeightTruncated)
{
    const qzr::CPopupMenuMetrics reference;
    using M = qzr::CPopupMenuMetrics;
    // Pointers to members let one loop check each scaled field; fontHeight is checked on its own
    // at the end, as it simply takes the new height.
    for (int M::*field : {&M::linePadding, &M::separatorHeight, &M::titleIndent, &M::titleGap, &M::marginLeft,
                          &M::marginTop, &M::marginRight, &M::marginBottom, &M::iconColumnWidth, &M::iconTextGap,
                          &M::textShortcutGap, &M::arrowColumnWidth}) {
        EXPECT_EQ(qzr::ScaleMetrics(reference, 2 * reference.fontHeight).*field, 2 * (reference.*field));
        // Integer division drops the fraction: with a reference height of 15, a field of 20 at
        // height 16 gives 320 / 15 = 21.
        EXPECT_EQ(qzr::ScaleMetrics(reference, reference.fontHeight + 1).*field,
                  (reference.fontHeight + 1) * (reference.*field) / reference.fontHeight);
        // A reference height of 0 cannot be divided by, so the fields are expected back unscaled.
        EXPECT_EQ(qzr::ScaleMetrics(M{.fontHeight = 0}, 20).*field, reference.*field) << "no reference height";
    }
    EXPECT_EQ(qzr::ScaleMetrics(reference, 22).fontHeight, 22);
}

TEST(PopupMenuTest, ScreenShowsHighlightCheckAndTheWindowBeneath)
{
    CTestMenu test;
    CMenuOwner owner;
    // Never shown: it only names the screen area to read back.
    CHiddenWindow below({}, {0, 0, 600, 500});
    // A topmost owner makes the menu topmost.
    ::SetWindowPos(owner.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Taken before the menu opens, for comparison with what shows through the collapsed menu
    // later.
    const fvt_test::CPixels before = fvt_test::CaptureClient(below.Handle());
    owner.m_onInit = [&](HMENU menu) {
        if (menu == test.menu)
            ::CheckMenuItem(menu, kPaste, MF_BYCOMMAND | MF_CHECKED);
    };
    CSurfaceMenu popup;
    const COLORREF menu = ::GetSysColor(COLOR_MENU);
    const COLORREF light = ::GetSysColor(COLOR_HIGHLIGHT);
    // Lays the highlight over the menu colour with an opacity of 0x3F out of 255. For a channel
    // with highlight 0 and menu 240 that is 240 * 192 / 255 = 180.
    const auto blend = [&](int shift) {
        return static_cast<int>((((light >> shift) & 0xFF) * 0x3F + ((menu >> shift) & 0xFF) * (255 - 0x3F)) / 255);
    };
    const int expected[3] = {blend(0), blend(8), blend(16)};  // red, green, blue
    int got[3] = {};
    UINT32 checkBox = 0;
    UINT32 surfacePixel = 0;
    // Wine flushes a window's new picture to the screen a little later, so
    // look again on the next ticks until it shows.
    int looks = 0;
    // Puts itself back in the queue while the colour is not right yet. It and the values it
    // captures by reference must therefore outlive Track.
    std::function<void()> look = [&] {
        EXPECT_TRUE(::GetWindowLongPtrW(popup, GWL_EXSTYLE) & WS_EX_TOPMOST);
        const fvt_test::CPixels pixels = fvt_test::CaptureClient(popup);
        const RECT cut = popup.GetItems()[0]->m_rect;
        const UINT32 actual = pixels.At(cut.right - 4, (cut.top + cut.bottom) / 2);
        ptrdiff_t step = 0;
        const BYTE* top = popup.Surface()->GetTopRow(step);
        // The step is the byte distance from one row to the next and each pixel takes four bytes,
        // so x is multiplied by 4.
        surfacePixel = *reinterpret_cast<const UINT32*>(top + step * ((cut.top + cut.bottom) / 2) + 4 * (cut.right - 4));
        // Red is in bits 16 to 23 of a captured pixel, but in the low byte of a COLORREF.
        got[0] = (actual >> 16) & 0xFF;
        got[1] = (actual >> 8) & 0xFF;
        got[2] = actual & 0xFF;
        const RECT paste = popup.GetItems()[3]->m_rect;
        checkBox = pixels.At(paste.left + 3, paste.top + 3) & 0xFFFFFF;
        const bool shown = std::abs(got[0] - expected[0]) <= 2 && std::abs(got[1] - expected[1]) <= 2 &&
                           std::abs(got[2] - expected[2]) <= 2;
        // Gives up at the 50th look, about a second and a half at 30 ms a tick, and closes the
        // menu so that the checks after Track report the last colours.
        if (!shown && ++looks < 50)
            g_steps.push_back(look);
        else
            owner.PostKey(VK_ESCAPE);
    };
    // The pointer selects Cut: a key would do, but any real pointer move over
    // no item takes the selection away again.
    g_steps.push_back([&] {
        RECT cut = popup.GetItems()[0]->m_rect;
        ::MapWindowPoints(popup, nullptr, reinterpret_cast<POINT*>(&cut), 2);
        ::SetCursorPos(cut.right - 10, cut.top + 3);
        ::PostMessageW(owner.Handle(), WM_MOUSEMOVE, 0, 0);
    });
    g_steps.push_back(look);
    Track(popup, owner, test.menu, TPM_RETURNCMD, {20, 20});
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], expected[i], 2) << "channel " << i << std::hex << " surface " << surfacePixel << " menu "
                                            << menu << " highlight " << light;
    // The check box of Paste: its translucent blue over the menu colour.
    EXPECT_NE(checkBox, static_cast<UINT32>((GetRValue(menu) << 16) | (GetGValue(menu) << 8) | GetBValue(menu)));

    popup.m_collapsible = true;
    popup.SetTitle(L"T");
    popup.SetCollapsed(true);
    // Reorders the COLORREF into the layout of the captured pixels, with red on top.
    const UINT32 menuRgb = (GetRValue(menu) << 16) | (GetGValue(menu) << 8) | GetBValue(menu);
    UINT32 titlePixel = 0;
    UINT32 outsidePixel = 0;
    UINT32 outsideBefore = 0;
    looks = 0;
    // The queue holds copies, so the new function is used from the next push on; the counter had
    // to be reset for it as well.
    look = [&] {
        const fvt_test::CPixels during = fvt_test::CaptureClient(below.Handle());
        RECT window{};
        popup.GetWindowRect(&window);
        // The collapsed menu's window reaches below its title, and that part must show the screen
        // as it was before.
        POINT corner{window.right - 3, window.bottom - 3};  // below the title block
        ::ScreenToClient(below.Handle(), &corner);
        POINT title{window.left + 3, window.top + 3};
        ::ScreenToClient(below.Handle(), &title);
        outsidePixel = during.At(corner.x, corner.y);
        outsideBefore = before.At(corner.x, corner.y);
        titlePixel = during.At(title.x, title.y);
        if (titlePixel != menuRgb && ++looks < 50)
            g_steps.push_back(look);
        else
            owner.PostKey(VK_ESCAPE);
    };
    g_steps.push_back(look);
    Track(popup, owner, test.menu, TPM_RETURNCMD, {20, 20});
    EXPECT_EQ(fvt_test::ColorText(titlePixel), fvt_test::ColorText(menuRgb));
    EXPECT_EQ(fvt_test::ColorText(outsidePixel), fvt_test::ColorText(outsideBefore));
}

TEST(PopupMenuTest, IconsFollowTheDpiAndTheFont)
{
    CToolBarResource toolBar;
    ASSERT_TRUE(toolBar.Load(64700));
    EXPECT_EQ(toolBar.GetEntryCount(), 3);
    EXPECT_EQ(toolBar.GetImageWidth(), 16);
    const HICON icon = static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(64710), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    ASSERT_TRUE(icon);
    ::DestroyIcon(icon);
    CPopupMenu popup;
    const CDpiPair normal{96, 96};
    ASSERT_TRUE(popup.LoadToolBarImages(64700, &normal));
    ASSERT_TRUE(popup.HasImages());
    SIZE size{};
    popup.GetImageList()->GetIconSize(size);
    EXPECT_EQ(size.cx, 16);
    // Two images serve three entries, matching the two command ids checked next.
    EXPECT_EQ(popup.GetImageList()->GetImageCount(), 2);
    EXPECT_EQ(popup.GetToolBar()->GetCommandIds(), (std::vector<WORD>{64710, 64711}));
    EXPECT_EQ(popup.GetToolBar()->GetButtons().GetByCommand(64711).iBitmap, 1);
    EXPECT_THROW(popup.GetToolBar()->GetButtons().GetByCommand(1), std::out_of_range);

    const CDpiPair large{144, 144};
    ASSERT_TRUE(popup.LoadToolBarImages(64700, &large));
    popup.GetImageList()->GetIconSize(size);
    // Icons scale with the DPI: 16 * 144 / 96 = 24.
    EXPECT_EQ(size.cx, 24);

    // The two failing loads below must leave the image list of the last successful one in place.
    const auto kept = popup.GetImageList();
    EXPECT_FALSE(popup.LoadToolBarImages(64701, &normal));
    EXPECT_FALSE(popup.LoadToolBarImages(64799, &normal));
    EXPECT_EQ(popup.GetImageList(), kept);

    // A font of twice the reference height: icons of twice the size.
    LOGFONTW logFont{};
    logFont.lfHeight = -30;
    wcscpy_s(logFont.lfFaceName, L"Tahoma");
    HFONT font = ::CreateFontIndirectW(&logFont);
    // The real cell height of the font is measured, as a negative lfHeight sets the character
    // height without internal leading.
    TEXTMETRICW metric{};
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(screen, font);
    ::GetTextMetricsW(screen, &metric);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    popup.SetFont(font);
    CMenuOwner owner;
    CTestMenu test;
    // Queued ahead, so the menu opens, takes up the new font and closes at once.
    owner.PostKey(VK_ESCAPE);
    Track(popup, owner, test.menu);
    EXPECT_EQ(popup.GetFontHeight(), static_cast<int>(metric.tmHeight));
    popup.GetImageList()->GetIconSize(size);
    // Rounds twice, first to a DPI and then to a size. A font height of 36 gives 96 * 36 / 15 =
    // 230, then 16 * 230 / 96 = 38.
    EXPECT_EQ(size.cx, ::MulDiv(16, ::MulDiv(96, metric.tmHeight, 15), 96));
    ::DeleteObject(font);
}

}  // namespace
