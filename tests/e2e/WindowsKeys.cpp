#include "WindowsKeys.h"

#include "E2eTest.h"
#include "MenuBarShape.h"
#include "UserInput.h"
#include "support/MessagePump.h"

#include <commctrl.h>

#include <functional>
#include <string>

namespace e2e {

namespace {

constexpr wchar_t kSettingsCaption[] = L"Settings";

// The open popup menu once the check holds for it; null at the deadline.
HWND WaitForMenu(const CUserSession& session, const std::function<bool(HWND)>& check = [](HWND) { return true; })
{
    HWND menu = nullptr;
    fvt_test::PollUntil([&] { return (menu = session.WindowOfClass(e2e::kPopupMenuClass)) != nullptr && check(menu); },
                        kDeadline);
    return menu && check(menu) ? menu : nullptr;
}

size_t CountMenus(const CUserSession& session)
{
    size_t count = 0;
    for (HWND window : session.Process().VisibleWindows())
        count += ClassNameOf(window) == e2e::kPopupMenuClass ? 1 : 0;
    return count;
}

bool WaitUntilNoMenu(const CUserSession& session)
{
    return fvt_test::PollUntil([&] { return session.WindowOfClass(e2e::kPopupMenuClass) == nullptr; }, kDeadline);
}

void CheckContextMenuKey(CUserSession& session, const std::wstring& name, const std::function<void()>& press)
{
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    press();
    const HWND menu = WaitForMenu(session);
    ASSERT_NE(nullptr, menu) << "no context menu opened; keys go to " << session.KeyTarget();
    session.ShotOf(menu, name);
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntilNoMenu(session)) << "Esc left the menu open";
}

// The sheet's selected tab once it is the expected one; false at the deadline.
bool TurnsTo(HWND sheet, LRESULT expected)
{
    const HWND tabs = ::FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr);
    return fvt_test::PollUntil([&] { return ::SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == expected; }, kDeadline);
}

void CheckSheetPageKeys(CUserSession& session, HWND sheet)
{
    const HWND tabs = ::FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr);
    const LRESULT pages = ::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
    ASSERT_GT(pages, 2) << "the settings show no tabs";
    ASSERT_TRUE(TurnsTo(sheet, 0));
    PressKey(VK_TAB, {VK_CONTROL});
    EXPECT_TRUE(TurnsTo(sheet, 1)) << "Ctrl+Tab did not turn to the second page; keys go to " << session.KeyTarget();
    PressKey(VK_TAB, {VK_CONTROL, VK_SHIFT});
    EXPECT_TRUE(TurnsTo(sheet, 0)) << "Ctrl+Shift+Tab did not turn back";
    PressKey(VK_TAB, {VK_CONTROL, VK_SHIFT});
    EXPECT_TRUE(TurnsTo(sheet, pages - 1)) << "Ctrl+Shift+Tab on the first page did not wrap to the last";
    session.ShotOf(sheet, L"last page by the keys");
}

}  // namespace

void CheckWindowsKeys(CUserSession& session)
{
    CheckContextMenuKey(session, L"Shift+F10", [] { PressKey(VK_F10, {VK_SHIFT}); });
    CheckContextMenuKey(session, L"menu key", [] { PressKey(VK_APPS); });

    PressKey(VK_F10);
    HWND bar = nullptr;
    ASSERT_TRUE(fvt_test::PollUntil(
        [&] { return (bar = MenuBar(session.Frame())) != nullptr && IsBarShaped(WindowRect(bar)); }, kDeadline))
        << "F10 did not show the menu bar";
    session.ShotOf(bar, L"menu bar from F10");
    PressKey(VK_DOWN);
    const HWND file = WaitForMenu(session);
    ASSERT_NE(nullptr, file) << "Down opened no menu; keys go to " << session.KeyTarget();
    // Right goes on to the next menu, twice: "&View".
    const LONG fileLeft = WindowRect(file).left;
    LONG left = fileLeft;
    for (int step = 0; step < 2; ++step) {
        PressKey(VK_RIGHT);
        const HWND next = WaitForMenu(session, [&](HWND menu) { return WindowRect(menu).left > left; });
        ASSERT_NE(nullptr, next) << "Right did not open the next menu";
        left = WindowRect(next).left;
    }
    // Its fifth item "Rate" opens with Right, on its first item; Right
    // there goes on to "&Layout".
    for (int item = 0; item < 4; ++item)
        PressKey(VK_DOWN);
    PressKey(VK_RIGHT);
    ASSERT_TRUE(fvt_test::PollUntil([&] { return CountMenus(session) == 2; }, kDeadline))
        << "Right on \"Rate\" opened no sub-menu";
    session.ShotOf(session.Frame(), L"sub-menu by the keys");
    PressKey(VK_RIGHT);
    const HWND layout = WaitForMenu(session, [&](HWND menu) {
        return CountMenus(session) == 1 && WindowRect(menu).left > left;
    });
    ASSERT_NE(nullptr, layout) << "Right in the sub-menu did not go on to the next menu";
    // Left goes back, menu by menu, to "&File".
    left = WindowRect(layout).left;
    for (int step = 0; step < 3; ++step) {
        PressKey(VK_LEFT);
        const HWND before = WaitForMenu(session, [&](HWND menu) { return WindowRect(menu).left < left; });
        ASSERT_NE(nullptr, before) << "Left did not go back a menu";
        left = WindowRect(before).left;
    }
    EXPECT_EQ(fileLeft, left) << "Left did not go back to the first menu";
    PressKey('S');
    const HWND sheet = session.Process().WaitForDialog(kSettingsCaption, kDeadline);
    ASSERT_NE(nullptr, sheet) << "\"&Settings...\" showed no settings";
    CheckSheetPageKeys(session, sheet);
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(fvt_test::PollUntil([sheet] { return !::IsWindowVisible(sheet); }, kDeadline))
        << "Esc did not close the settings";
}

}  // namespace e2e
