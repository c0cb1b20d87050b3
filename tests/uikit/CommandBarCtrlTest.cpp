/*
 * Drives a command bar on a real frame window with posted keys, clicks and messages, then checks
 * which menus opened, where the focus went and what reached the frame. A test builds a
 * CBarFixture, which makes the frame, the bar and the menu. An open menu runs a message loop of
 * its own, so whatever has to happen during it is queued in steps beforehand, as pairs of a
 * condition and an action. Only then is the opening input posted, and WaitForSteps pumps until the
 * steps have run and the menu is gone.
 */
#include "CommandBarCtrlFixture.h"

#include "uikit/drawing/FontUtil.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace fvt_test;

// The order of the members matters: the bar is built from the frame, so the frame comes first.
// Destruction runs the other way, so the bar goes before its frame and the menu outlives both.
struct CBarFixture
{
    explicit CBarFixture(bool withMenu = true, DWORD style = 0)
    {
        // The frame is shown and active before the bar exists, since the tests look at the focus
        // and post their keys to the frame.
        frame.ShowActive();
        bar.Create(frame.m_hWnd, RECT{0, 0, 500, 24}, nullptr, style);
        if (withMenu)
            bar.AttachMenu(menu.menu);
        // Handles what showing and creating the windows left in the queue, so that a test starts
        // with its own input.
        PumpMessages();
    }

    // The centre in the bar's client coordinates, as the mouse messages want it: a button from 10
    // to 50 gives 30.
    POINT ButtonCentre(int index) const
    {
        RECT rect{};
        bar.GetItemRect(index, &rect);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    // Posts the press and returns at once. The menu opens when a later pump dispatches the
    // message, which leaves the caller free to go on to WaitForSteps.
    void Click(int index)
    {
        const POINT point = ButtonCentre(index);
        ::PostMessageW(bar.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    }

    // The open popup's item of the command, or null.
    const Gdiplus::CMenuItem* FindItem(UINT id) const
    {
        // Popup() is dereferenced without a check, so this is for a step that has waited for
        // IsPopupOpen.
        for (const auto& item : bar.Popup()->GetItems()) {
            if (item->m_id == id)
                return item.get();
        }
        return nullptr;
    }

    // The indexes of the popups the frame was told about, in order of arrival: {0, 1} means button
    // 0 opened first and button 1 after it.
    std::vector<int> InitIndexes() const
    {
        std::vector<int> indexes;
        for (const auto& init : frame.m_inits)
            indexes.push_back(init.index);
        return indexes;
    }

    CBarMenu menu;
    CTestFrame frame;
    CTestBar bar{frame};
    CMenuSteps steps;
};

// Done() alone would be too early: the last action often just posts Escape, and the menu is still
// open then. The result is false when 20 seconds pass first, so a stuck menu fails the test's
// assertion.
bool WaitForSteps(const CBarFixture& f)
{
    return PollUntil([&] { return f.steps.Done() && !f.bar.IsMenuActive(); }, std::chrono::seconds(20));
}

}  // namespace

TEST(CommandBarTest, AttachMenuMakesOneDropDownButtonPerItem)
{
    CBarFixture f;
    ASSERT_EQ(f.bar.GetButtonCount(), 3);
    EXPECT_TRUE(f.bar.IsButtonEnabled(0));
    EXPECT_FALSE(f.bar.IsButtonEnabled(2)) << "View is disabled";
    TBBUTTON button{};
    f.bar.GetButton(1, &button);
    EXPECT_TRUE(button.fsStyle & BTNS_DROPDOWN);
    // The bar answers for its menu, and the frame, asked for its command bar, answers with the
    // bar's window.
    EXPECT_EQ(::SendMessageW(f.bar.m_hWnd, CBRM_GETMENU, 0, 0), reinterpret_cast<LRESULT>(f.menu.menu));
    EXPECT_EQ(::SendMessageW(f.frame.m_hWnd, CBRM_GETCMDBAR, 0, 0), reinterpret_cast<LRESULT>(f.bar.m_hWnd));
}

TEST(CommandBarTest, AClickOpensTheMenuAfterTheFrameUpdatedItAndEscapeClosesIt)
{
    CBarFixture f;
    // Ticks Copy at the moment the frame hears of the popup. The step below looks for the tick in
    // the popup's own item.
    f.frame.m_onInit = [](HMENU menu) { ::CheckMenuItem(menu, kCopy, MF_BYCOMMAND | MF_CHECKED); };
    // The step stores what it sees in locals, because the popup is closed by the time the
    // expectations run.
    bool checked = false;
    bool wasActive = false;
    f.steps.Add([&] { return f.bar.IsPopupOpen(); },
                [&] {
                    const Gdiplus::CMenuItem* copy = f.FindItem(kCopy);
                    // A missing item counts as unchecked, so the test fails at the expectation and
                    // not on a null pointer.
                    checked = copy && (copy->m_state & MFS_CHECKED);
                    wasActive = f.bar.IsMenuActive();
                    PostKey(f.bar.Popup()->m_hWnd, WM_KEYDOWN, VK_ESCAPE);
                });
    f.Click(1);
    ASSERT_TRUE(WaitForSteps(f));
    EXPECT_TRUE(checked) << "WM_INITMENUPOPUP reached the frame before the items were read";
    EXPECT_TRUE(wasActive);
    ASSERT_EQ(f.frame.m_inits.size(), 1u);
    EXPECT_EQ(f.frame.m_inits[0].menu, ::GetSubMenu(f.menu.menu, 1));
    EXPECT_EQ(f.frame.m_inits[0].index, 1) << "index 0 names the open button";
    EXPECT_FALSE(f.bar.IsPopupOpen());
    // Both are static and so shared by all command bars: a value left here would outlive this menu
    // and meet the next one.
    EXPECT_EQ(WTL::CCommandBarCtrlBase::s_pCurrentBar, nullptr);
    EXPECT_EQ(WTL::CCommandBarCtrlBase::s_hCreateHook, nullptr);
    // A command would arrive as a posted message, so the queue is emptied before the list is
    // expected to be empty.
    PumpMessages();
    EXPECT_TRUE(f.frame.m_commands.empty());
}

TEST(CommandBarTest, AltDownEnterChoosesTheFirstItem)
{
    CBarFixture f;
    // A lone Alt, pressed and released with nothing in between, starts the keyboard mode: the
    // focus moves to the bar and the first button becomes hot.
    PostKey(f.frame.m_hWnd, WM_SYSKEYDOWN, VK_MENU, kAltBit);
    PostKey(f.frame.m_hWnd, WM_SYSKEYUP, VK_MENU, kAltBit | kUpBits);
    ASSERT_TRUE(PollUntil([&] { return f.bar.IsKeyboardMode(); }, std::chrono::seconds(5)));
    EXPECT_EQ(::GetFocus(), f.bar.m_hWnd);
    EXPECT_EQ(f.bar.GetHotItem(), 0);

    // Waits for the selection as well as for the popup, since Enter chooses the selected item. The
    // step is queued before Down is posted, because the menu's loop starts as soon as that key is
    // handled.
    f.steps.Add([&] { return f.bar.IsPopupOpen() && f.bar.Popup()->GetSelection() == 0; },
                [&] { PostKey(f.bar.Popup()->m_hWnd, WM_KEYDOWN, VK_RETURN); });
    PostKey(::GetFocus(), WM_KEYDOWN, VK_DOWN);
    ASSERT_TRUE(WaitForSteps(f));
    // The command can still be on its way when the menu has closed, so it gets a wait of its own.
    ASSERT_TRUE(PollUntil([&] { return !f.frame.m_commands.empty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(f.frame.m_commands, std::vector<UINT>{kOpen});
    EXPECT_FALSE(f.bar.IsKeyboardMode()) << "a chosen command ends the keyboard mode";
    EXPECT_EQ(::GetFocus(), f.frame.m_hWnd) << "the focus went back";
}

// A window manager's Alt and drag reaches the program as an Alt alone with
// the window moved or sized meanwhile: that Alt is the manager's. A change
// of the stacking alone leaves the lone Alt its menus.
TEST(CommandBarTest, AnAltThatMovedOrSizedTheWindowLeavesTheMenusAlone)
{
    // The flags say which part of the same SetWindowPos call is ignored: SWP_NOMOVE leaves the new
    // size, SWP_NOSIZE leaves the new position, and both together leave just the stacking.
    const struct {
        const char* name;
        UINT flags;
        bool keyboardMode;
    } cases[] = {
        {"sized", SWP_NOMOVE, false},
        {"moved", SWP_NOSIZE, false},
        {"restacked", SWP_NOMOVE | SWP_NOSIZE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh window, so that a keyboard mode begun in one cannot carry over to
        // the next.
        CBarFixture f;
        RECT rect{};
        f.frame.GetWindowRect(&rect);
        PostKey(f.frame.m_hWnd, WM_SYSKEYDOWN, VK_MENU, kAltBit);
        // The Alt press must be handled before the window changes. SetWindowPos is a direct call
        // and would otherwise run ahead of the key still waiting in the queue.
        PumpMessages();
        // Asks for a shift of 10 pixels both ways, 30 more in width and 20 more in height.
        // SWP_NOACTIVATE keeps the activation out of it, as losing that ends the keyboard mode
        // too.
        f.frame.SetWindowPos(HWND_TOP, rect.left + 10, rect.top + 10, rect.right - rect.left + 30,
                             rect.bottom - rect.top + 20, c.flags | SWP_NOACTIVATE);
        PostKey(f.frame.m_hWnd, WM_SYSKEYUP, VK_MENU, kAltBit | kUpBits);
        if (c.keyboardMode) {
            EXPECT_TRUE(PollUntil([&] { return f.bar.IsKeyboardMode(); }, std::chrono::seconds(5)));
        } else {
            // There is no event to wait for when nothing should happen, so the queue is emptied
            // and the state is looked at once.
            PumpMessages();
            EXPECT_FALSE(f.bar.IsKeyboardMode());
            EXPECT_NE(::GetFocus(), f.bar.m_hWnd);
        }
    }
}

TEST(CommandBarTest, ASecondAltOrEscapeEndsTheKeyboardMode)
{
    CBarFixture f;
    // Alt, then Alt again; F10 (no Alt bit), then Escape.
    for (const UINT end : {VK_MENU, VK_ESCAPE}) {
        // The pairs are Alt ended by Alt, and F10 ended by Escape.
        const UINT start = end == VK_MENU ? VK_MENU : VK_F10;
        const LPARAM alt = start == VK_MENU ? kAltBit : 0;
        PostKey(f.frame.m_hWnd, WM_SYSKEYDOWN, start, alt);
        PostKey(f.frame.m_hWnd, WM_SYSKEYUP, start, alt | kUpBits);
        ASSERT_TRUE(PollUntil([&] { return f.bar.IsKeyboardMode(); }, std::chrono::seconds(5))) << start;
        if (end == VK_MENU) {
            // The ending key goes to the bar and not to the frame, because the bar has the focus
            // during the keyboard mode.
            PostKey(f.bar.m_hWnd, WM_SYSKEYDOWN, VK_MENU, kAltBit);
            PostKey(f.bar.m_hWnd, WM_SYSKEYUP, VK_MENU, kAltBit | kUpBits);
        } else {
            PostKey(f.bar.m_hWnd, WM_KEYDOWN, VK_ESCAPE);
        }
        EXPECT_TRUE(PollUntil([&] { return !f.bar.IsKeyboardMode(); }, std::chrono::seconds(5))) << end;
        // The second round uses the same window, so the focus and the hot button must be back
        // where they began.
        EXPECT_EQ(::GetFocus(), f.frame.m_hWnd);
        EXPECT_EQ(f.bar.GetHotItem(), -1);
    }
    EXPECT_TRUE(f.frame.m_sysCommands.empty()) << "SC_KEYMENU never reached the frame";

    // The frame losing the activation ends it too.
    PostKey(f.frame.m_hWnd, WM_SYSKEYDOWN, VK_MENU, kAltBit);
    PostKey(f.frame.m_hWnd, WM_SYSKEYUP, VK_MENU, kAltBit | kUpBits);
    ASSERT_TRUE(PollUntil([&] { return f.bar.IsKeyboardMode(); }, std::chrono::seconds(5)));
    ::SendMessageW(f.frame.m_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    // No polling here: WM_ACTIVATE was sent, not posted, so the mode must be over when the call
    // returns.
    EXPECT_FALSE(f.bar.IsKeyboardMode());
}

TEST(CommandBarTest, AltWithAMnemonicOpensItsMenuWithTheFirstItemSelected)
{
    CBarFixture f;
    // -1 is no item, so a step that never ran cannot pass for a selected first item.
    int selection = -1;
    f.steps.Add([&] { return f.bar.IsPopupOpen() && f.bar.Popup()->GetSelection() >= 0; },
                [&] {
                    selection = f.bar.Popup()->GetSelection();
                    PostKey(f.bar.Popup()->m_hWnd, WM_KEYDOWN, VK_ESCAPE);
                });
    PostKey(f.frame.m_hWnd, WM_SYSKEYDOWN, VK_MENU, kAltBit);
    // The letter arrives while Alt is still down, with no release posted, and it picks the button
    // by its mnemonic: e is Edit, button 1.
    PostKey(f.frame.m_hWnd, WM_SYSCHAR, L'e', kAltBit);
    ASSERT_TRUE(WaitForSteps(f));
    EXPECT_EQ(f.InitIndexes(), std::vector<int>{1});
    EXPECT_EQ(selection, 0);
    EXPECT_TRUE(f.bar.IsKeyboardMode()) << "closing without a command goes back to the keyboard mode";
    EXPECT_EQ(f.bar.GetHotItem(), 1);
    // Escape closed the menu but left the keyboard mode on. Ending it puts the bar back to rest
    // before Alt+F is tried.
    f.bar.GiveFocusBack();
    EXPECT_FALSE(f.bar.IsKeyboardMode());

    // Alt+F: the File menu.
    f.steps.Add([&] { return f.bar.IsPopupOpen(); },
                [&] { PostKey(f.bar.Popup()->m_hWnd, WM_KEYDOWN, VK_ESCAPE); });
    PostKey(f.frame.m_hWnd, WM_SYSKEYDOWN, VK_MENU, kAltBit);
    PostKey(f.frame.m_hWnd, WM_SYSCHAR, L'f', kAltBit);
    ASSERT_TRUE(WaitForSteps(f));
    // The frame's record goes on from the first half: Edit's 1, then File's 0.
    EXPECT_EQ(f.InitIndexes(), (std::vector<int>{1, 0}));
    f.bar.GiveFocusBack();
}

// Puts the cursor back, so that no later test finds it over its menus.
class CCursorKeeper
{
public:
    CCursorKeeper() { ::GetCursorPos(&m_point); }
    ~CCursorKeeper() { ::SetCursorPos(m_point.x, m_point.y); }
    // A copy would set the cursor a second time when it died, so copying is ruled out.
    CCursorKeeper(const CCursorKeeper&) = delete;
    CCursorKeeper& operator=(const CCursorKeeper&) = delete;

private:
    POINT m_point{};
};

TEST(CommandBarTest, ArrowsAndMouseMovesSwitchBetweenMenus)
{
    // Declared before the fixture and so destroyed after it: the cursor goes back once the bar and
    // its menus are gone, also when an assertion leaves the test early.
    CCursorKeeper cursor;
    CBarFixture f;
    // Makes the condition that the count-th menu is open. The total keeps a step from acting on
    // the menu before the switch, and IsPopupOpen is needed too, as the frame hears of a menu
    // before its items are read. The count is captured by value because the returned lambda
    // outlives the call.
    const auto initsAre = [&](size_t count) {
        return [&f, count] { return f.frame.m_inits.size() == count && f.bar.IsPopupOpen(); };
    };
    // File, Right to Edit, Right past the disabled View to File, Left to
    // Edit, then the mouse over File.
    f.steps.Add(initsAre(1), [&] { PostKey(f.bar.m_hWnd, WM_KEYDOWN, VK_RIGHT); });
    f.steps.Add(initsAre(2), [&] { PostKey(f.bar.m_hWnd, WM_KEYDOWN, VK_RIGHT); });
    f.steps.Add(initsAre(3), [&] { PostKey(f.bar.m_hWnd, WM_KEYDOWN, VK_LEFT); });
    f.steps.Add(initsAre(4), [&] {
        // The message carries client coordinates while SetCursorPos takes screen ones. The real
        // cursor is moved as well, so that it agrees with the posted move.
        POINT point = f.ButtonCentre(0);
        POINT screen = point;
        ::ClientToScreen(f.bar.m_hWnd, &screen);
        ::SetCursorPos(screen.x, screen.y);
        ::PostMessageW(f.bar.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    });
    f.steps.Add(initsAre(5), [&] { PostKey(f.bar.Popup()->m_hWnd, WM_KEYDOWN, VK_ESCAPE); });
    f.Click(0);
    ASSERT_TRUE(WaitForSteps(f));
    EXPECT_EQ(f.InitIndexes(), (std::vector<int>{0, 1, 0, 1, 0}));
    EXPECT_EQ(f.frame.m_inits[1].menu, ::GetSubMenu(f.menu.menu, 1));
    PumpMessages();
    EXPECT_TRUE(f.frame.m_commands.empty());
}

TEST(CommandBarTest, MenuCharOfAnotherButtonSwitchesToItsMenu)
{
    CBarFixture f;
    LRESULT other = 0, same = 0, none = 0;
    f.steps.Add([&] { return f.bar.IsPopupOpen(); },
                [&] {
                    // File's menu, the one that is open, is named as the menu in which the
                    // character was typed.
                    const auto menu = reinterpret_cast<LPARAM>(::GetSubMenu(f.menu.menu, 0));
                    // The letters are sent, so each answer is there at once. No button has q, f
                    // belongs to the open menu, and e comes last because it makes the bar leave
                    // this menu for Edit.
                    none = ::SendMessageW(f.frame.m_hWnd, WM_MENUCHAR, MAKEWPARAM(L'q', MF_POPUP), menu);
                    same = ::SendMessageW(f.frame.m_hWnd, WM_MENUCHAR, MAKEWPARAM(L'f', MF_POPUP), menu);
                    other = ::SendMessageW(f.frame.m_hWnd, WM_MENUCHAR, MAKEWPARAM(L'e', MF_POPUP), menu);
                });
    f.steps.Add([&] { return f.frame.m_inits.size() == 2 && f.bar.IsPopupOpen(); },
                [&] { PostKey(f.bar.Popup()->m_hWnd, WM_KEYDOWN, VK_ESCAPE); });
    f.Click(0);
    ASSERT_TRUE(WaitForSteps(f));
    // The high word of the answer to WM_MENUCHAR is the action: MNC_CLOSE ends the open menu,
    // which makes way for Edit's, and MNC_IGNORE leaves it open.
    EXPECT_EQ(HIWORD(other), MNC_CLOSE);
    EXPECT_EQ(HIWORD(same), MNC_IGNORE) << "the open menu's own button";
    EXPECT_EQ(HIWORD(none), MNC_IGNORE);
    EXPECT_EQ(f.InitIndexes(), (std::vector<int>{0, 1}));
}

TEST(CommandBarTest, RightOnASubMenuItemOpensItInsteadOfSwitching)
{
    CBarFixture f;
    bool subMenuOpen = false;
    f.steps.Add([&] { return f.bar.IsPopupOpen() && f.bar.Popup()->GetSelection() == 0; },
                [&] { PostKey(f.bar.Popup()->m_hWnd, WM_KEYDOWN, VK_UP); });  // to Recent
    // Up from item 0 goes round to the end, to item 2. Right must wait for that selection, since
    // on a plain item it would switch to the next button, as the arrow test shows.
    f.steps.Add([&] { return f.bar.Popup()->GetSelection() == 2; },
                [&] { PostKey(f.bar.m_hWnd, WM_KEYDOWN, VK_RIGHT); });
    f.steps.Add([&] { return f.bar.Popup()->GetChild() != nullptr; },
                [&] {
                    subMenuOpen = true;
                    // One Escape to the outer popup has to end the whole menu: WaitForSteps
                    // returns true only when no menu is active.
                    PostKey(f.bar.Popup()->m_hWnd, WM_KEYDOWN, VK_ESCAPE);
                });
    PostKey(f.frame.m_hWnd, WM_SYSKEYDOWN, VK_MENU, kAltBit);
    PostKey(f.frame.m_hWnd, WM_SYSCHAR, L'f', kAltBit);
    ASSERT_TRUE(WaitForSteps(f));
    EXPECT_TRUE(subMenuOpen);
    // The 2 is the position of Recent inside File. A switch to Edit would have recorded 1 instead.
    EXPECT_EQ(f.InitIndexes(), (std::vector<int>{0, 2})) << "the sub-menu's own index";
    f.bar.GiveFocusBack();
}

TEST(CommandBarTest, SetFontRemeasuresOnlyOnAChange)
{
    CBarFixture f;
    RECT before{};
    f.bar.GetItemRect(0, &before);
    const HFONT systemFont = f.bar.GetMenuFont();
    ASSERT_TRUE(systemFont);

    LOGFONTW large{};
    ASSERT_TRUE(GetMenuLogFont(nullptr, large));
    // A negative height asks for the size of the characters themselves, without the internal
    // leading; 32 is meant to be well above the system menu font.
    large.lfHeight = -32;
    const HFONT font = ::CreateFontIndirectW(&large);
    // Equal in every LOGFONT field but another handle, which tells a comparison of contents from
    // one of handles.
    const HFONT twin = ::CreateFontIndirectW(&large);
    f.bar.SetFont(font);
    RECT after{};
    f.bar.GetItemRect(0, &after);
    EXPECT_GT(after.right - after.left, before.right - before.left);
    EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
    // OwnerFont gives back the very handle that was passed in, while GetMenuFont gives the font
    // the bar made for itself.
    EXPECT_EQ(f.bar.OwnerFont(), font);
    const HFONT barFont = f.bar.GetMenuFont();
    EXPECT_NE(barFont, systemFont);
    EXPECT_NE(barFont, font) << "the bar keeps a copy";

    f.bar.SetFont(twin);
    EXPECT_EQ(f.bar.GetMenuFont(), barFont) << "an equal LOGFONT rebuilds nothing";
    EXPECT_EQ(f.bar.OwnerFont(), twin);

    // Null: the system menu font, for the buttons and for the popup.
    f.bar.SetFont(nullptr);
    LOGFONTW barLog{}, system{};
    ::GetObjectW(f.bar.GetMenuFont(), sizeof barLog, &barLog);
    GetMenuLogFont(nullptr, system);
    EXPECT_TRUE(IsSameLogFont(barLog, system));
    RECT back{};
    f.bar.GetItemRect(0, &back);
    EXPECT_EQ(back.right - back.left, before.right - before.left);

    int popupHeight = 0;
    f.steps.Add([&] { return f.bar.IsPopupOpen(); },
                [&] {
                    popupHeight = f.bar.Popup()->GetFontHeight();
                    PostKey(f.bar.Popup()->m_hWnd, WM_KEYDOWN, VK_ESCAPE);
                });
    f.Click(0);
    ASSERT_TRUE(WaitForSteps(f));
    // Measures the bar's font on a screen device context, to compare its height with what the
    // popup reported while it was open.
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(screen, f.bar.GetMenuFont());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen, &metrics);
    ::SelectObject(screen, previous);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(popupHeight, metrics.tmHeight);
    ::DeleteObject(font);
    ::DeleteObject(twin);
}

TEST(CommandBarTest, WithoutAMenuTheBarHeightFollowsTheFont)
{
    // Without a menu there are no buttons to size the bar, so its height can come from the font
    // alone.
    CBarFixture f(false);
    RECT before{};
    f.bar.GetWindowRect(&before);
    LOGFONTW large{};
    ASSERT_TRUE(GetMenuLogFont(nullptr, large));
    large.lfHeight = -40;
    const HFONT font = ::CreateFontIndirectW(&large);
    f.bar.SetFont(font);
    RECT after{};
    f.bar.GetWindowRect(&after);
    // The margin of 10 pixels keeps a difference of a pixel or two from passing as a change of
    // font.
    EXPECT_GT(after.bottom - after.top, before.bottom - before.top + 10);
    // The bar lets go of the font before it is deleted.
    f.bar.SetFont(nullptr);
    ::DeleteObject(font);
}

TEST(CommandBarTest, KeyMenuNeverReachesTheFrameAndRepeatsAreSkippedOnRequest)
{
    CBarFixture f;
    // SC_KEYMENU carries its character in lParam: here none, a space, and a letter that no button
    // has.
    for (const LPARAM character : {LPARAM{0}, LPARAM{' '}, LPARAM{'q'}})
        ::SendMessageW(f.frame.m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, character);
    // Ends a keyboard mode that the messages above may have begun. The SC_CONTEXTHELP that follows
    // shows that other system commands do get recorded, so the absence of SC_KEYMENU means
    // something.
    f.bar.GiveFocusBack();
    ::SendMessageW(f.frame.m_hWnd, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    EXPECT_EQ(f.frame.m_sysCommands, std::vector<WPARAM>{SC_CONTEXTHELP});

    f.bar.m_bSkipSysKeyRepeat = true;
    f.bar.m_uSysKey = 0;
    PostKey(f.frame.m_hWnd, WM_SYSKEYDOWN, 'Q', kAltBit | kRepeatBit);
    PumpMessages();
    EXPECT_EQ(f.frame.m_sysKeyDowns, 0) << "the repeat went nowhere";
    // A skipped repeat changes nothing: neither the remembered key nor the request itself.
    EXPECT_EQ(f.bar.m_uSysKey, 0u);
    EXPECT_TRUE(f.bar.m_bSkipSysKeyRepeat);
    PostKey(f.frame.m_hWnd, WM_SYSKEYDOWN, 'Q', kAltBit);
    PumpMessages();
    EXPECT_EQ(f.frame.m_sysKeyDowns, 1);
    // The first press without the repeat bit is passed on, becomes the remembered key and uses up
    // the request. That is why the repeat after it is counted, as number 2.
    EXPECT_EQ(f.bar.m_uSysKey, static_cast<UINT>('Q'));
    EXPECT_FALSE(f.bar.m_bSkipSysKeyRepeat);
    PostKey(f.frame.m_hWnd, WM_SYSKEYDOWN, 'Q', kAltBit | kRepeatBit);
    PumpMessages();
    EXPECT_EQ(f.frame.m_sysKeyDowns, 2) << "without the request a repeat goes on";
    EXPECT_TRUE(f.frame.m_sysCommands.size() == 1);
}

TEST(CommandBarTest, AContextMenuReturnsTheCommandAndPostsNothing)
{
    CBarFixture f;
    HMENU context = ::CreatePopupMenu();
    ::AppendMenuW(context, MF_STRING, 2001, L"&One");
    ::AppendMenuW(context, MF_STRING, 2002, L"&Two");
    // T is the mnemonic of Two and chooses 2002. The step has to be queued first, because
    // TrackPopupMenu does not return until the menu is closed.
    f.steps.Add([&] { return f.bar.IsPopupOpen(); }, [&] { PostKey(f.bar.Popup()->m_hWnd, WM_KEYDOWN, 'T'); });
    EXPECT_EQ(f.bar.TrackPopupMenu(context, TPM_RETURNCMD, 200, 200), 2002u);
    EXPECT_TRUE(f.steps.Done());
    EXPECT_EQ(f.InitIndexes(), std::vector<int>{0}) << "a context menu's index stays";
    PumpMessages();
    EXPECT_TRUE(f.frame.m_commands.empty());

    // The same through the bar's message.
    f.steps.Add([&] { return f.bar.IsPopupOpen(); }, [&] { PostKey(f.bar.Popup()->m_hWnd, WM_KEYDOWN, 'O'); });
    CBRPOPUPMENU popup{sizeof popup, context, TPM_RETURNCMD, 200, 200, nullptr};
    // The chosen command comes back as the result of the message: O picks One, 2001.
    EXPECT_EQ(::SendMessageW(f.bar.m_hWnd, CBRM_TRACKPOPUPMENU, 0, reinterpret_cast<LPARAM>(&popup)), 2001);
    ::DestroyMenu(context);
}

namespace {

class CWorkerWindow : public ATL::CWindowImpl<CWorkerWindow>
{
public:
    BEGIN_MSG_MAP(CWorkerWindow)
    END_MSG_MAP()
};

// Runs on a second thread and reports through the bool that result points to. A critical section
// lets its owner in again, so only another thread can tell whether the bar's thread holds it.
DWORD WINAPI MakeAndDestroyWindow(void* result)
{
    // The window is made and destroyed on this one thread, as Windows lets only the creating
    // thread destroy it.
    CWorkerWindow window;
    const bool made = window.Create(nullptr, RECT{0, 0, 10, 10}, nullptr, WS_POPUP) != nullptr;
    const bool destroyed = made && window.DestroyWindow();
    // The bar holds the lock meanwhile.
    const bool lockHeld = !::TryEnterCriticalSection(&ATL::_AtlWinModule.m_csWindowCreate.m_sec);
    *static_cast<bool*>(result) = made && destroyed && lockHeld;
    return 0;
}

}  // namespace

TEST(CommandBarTest, AWorkerMakesAWindowWhileAMenuIsOpen)
{
    CBarFixture f;
    bool workerDone = false;
    // Starts as a failure, so a step that never ran cannot look like a finished wait.
    DWORD waited = WAIT_FAILED;
    f.steps.Add([&] { return f.bar.IsPopupOpen(); },
                [&] {
                    const HANDLE thread = ::CreateThread(nullptr, 0, MakeAndDestroyWindow, &workerDone, 0, nullptr);
                    // The menu's thread waits without pumping messages, so the worker has to
                    // finish without its help. If the two block each other, the wait times out
                    // after 20 seconds and the test fails instead of hanging.
                    waited = ::WaitForSingleObject(thread, 20000);
                    ::CloseHandle(thread);
                    PostKey(f.bar.Popup()->m_hWnd, WM_KEYDOWN, VK_ESCAPE);
                });
    f.Click(0);
    ASSERT_TRUE(WaitForSteps(f));
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_TRUE(workerDone);
    ASSERT_TRUE(::TryEnterCriticalSection(&ATL::_AtlWinModule.m_csWindowCreate.m_sec)) << "released after the menu";
    ::LeaveCriticalSection(&ATL::_AtlWinModule.m_csWindowCreate.m_sec);
}

namespace {

constexpr UINT kThrow = WM_APP + 7;

// A popup whose loop throws at a message.
class CThrowingPopup : public qzr::CPopupMenu
{
public:
    // The exception starts inside the popup's message loop. Other messages go to the base class,
    // so the popup opens and runs as usual until then.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == kThrow)
            throw std::runtime_error("popup failed");
        return CPopupMenu::PreTranslateMessage(msg);
    }
};

// Tries the lock from a thread that does not own it, and gives it back at once if it was free.
DWORD WINAPI TryWindowCreateLock(void* result)
{
    const bool free = ::TryEnterCriticalSection(&ATL::_AtlWinModule.m_csWindowCreate.m_sec);
    if (free)
        ::LeaveCriticalSection(&ATL::_AtlWinModule.m_csWindowCreate.m_sec);
    *static_cast<bool*>(result) = free;
    return 0;
}

}  // namespace

TEST(CommandBarTest, APopupThatThrowsLeavesNothingOfTheTrackingBehind)
{
    CBarFixture f;
    // Replaces the bar's popup before the tracking starts, so that the loop calls the throwing
    // override.
    f.bar.SetPopup(std::make_shared<CThrowingPopup>());
    HMENU context = ::CreatePopupMenu();
    ::AppendMenuW(context, MF_STRING, 2001, L"&One");
    f.steps.Add([&] { return f.bar.IsPopupOpen(); }, [&] { ::PostMessageW(f.bar.Popup()->m_hWnd, kThrow, 0, 0); });
    // The exception must come through to the caller with its type intact, and the tracking state
    // must be undone on the way, which the next checks confirm.
    EXPECT_THROW(f.bar.TrackPopupMenu(context, TPM_RETURNCMD, 200, 200), std::runtime_error);
    EXPECT_FALSE(f.bar.IsMenuActive());
    EXPECT_EQ(WTL::CCommandBarCtrlBase::s_pCurrentBar, nullptr);
    EXPECT_EQ(WTL::CCommandBarCtrlBase::s_hCreateHook, nullptr);
    bool lockFree = false;
    const HANDLE thread = ::CreateThread(nullptr, 0, TryWindowCreateLock, &lockFree, 0, nullptr);
    ASSERT_EQ(::WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
    ::CloseHandle(thread);
    EXPECT_TRUE(lockFree);
    f.bar.Popup()->DestroyWindow();
    ::DestroyMenu(context);
}
