#include "WindowsKeys.h"

#include "E2eTest.h"
#include "MenuBarShape.h"
#include "UserInput.h"
#include "support/MessagePump.h"

#include <functional>
#include <string>

namespace e2e {

namespace {

// The open popup menu once the check holds for it; null at the deadline.
HWND WaitForMenu(const CUserSession& session, const std::function<bool(HWND)>& check = [](HWND) { return true; })
{
    HWND menu = nullptr;
    fvt_test::PollUntil([&] { return (menu = session.WindowOfClass(e2e::kPopupMenuClass)) != nullptr && check(menu); },
                        kDeadline);
    return menu && check(menu) ? menu : nullptr;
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
    // Esc closes the menu, a second one leaves the bar.
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntilNoMenu(session)) << "Esc left the menu open";
    PressKey(VK_ESCAPE);
}

}  // namespace e2e
