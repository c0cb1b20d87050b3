#include "WindowsKeys.h"

#include "Colours.h"
#include "E2eTest.h"
#include "InkRuns.h"
#include "MenuBarShape.h"
#include "UserInput.h"
#include "resources/Menus.h"
#include "support/MessagePump.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

namespace {

constexpr wchar_t kSettingsCaption[] = L"Settings";
// The highlight fills most of its item's line; text and icon the rest.
constexpr double kHighlightShare = 0.5;

// The open popup menu once the check holds for it; null at the deadline.
// The menu must still be shown after the check: one closing meanwhile reads
// as an empty rectangle, whose left edge passed for a menu further left.
HWND WaitForMenu(const CUserSession& session, const std::function<bool(HWND)>& check = [](HWND) { return true; })
{
    HWND menu = nullptr;
    auto holds = [&] { return menu && check(menu) && ::IsWindowVisible(menu); };
    fvt_test::PollUntil([&] { return (menu = session.WindowOfClass(e2e::kPopupMenuClass)) != nullptr && holds(); },
                        kDeadline);
    return holds() ? menu : nullptr;
}

// The viewer's open popup menus, sub-menus (owned by their parents) too.
std::vector<HWND> OpenMenus(const CUserSession& session)
{
    struct CSearch
    {
        DWORD process;
        std::vector<HWND> menus;
    } search{session.Process().Id(), {}};
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<CSearch*>(parameter);
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            if (process == s.process && ::IsWindowVisible(window) && ClassNameOf(window) == kPopupMenuClass)
                s.menus.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.menus;
}

size_t CountMenus(const CUserSession& session)
{
    return OpenMenus(session).size();
}

// The one menu open beside the parent, or null.
HWND MenuBeside(const CUserSession& session, HWND parent)
{
    const std::vector<HWND> menus = OpenMenus(session);
    if (menus.size() != 2 || (menus[0] != parent && menus[1] != parent))
        return nullptr;
    return menus[0] == parent ? menus[1] : menus[0];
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

std::wstring MenuText(HMENU menu, int index)
{
    wchar_t text[256] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(index), text, static_cast<int>(std::size(text)), MF_BYPOSITION);
    return text;
}

// Not GetMenuState: for an item that opens a sub-menu its high byte is the
// sub-menu's count, whose bit 3 reads as MF_SEPARATOR.
bool IsSeparator(HMENU menu, int index)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    return ::GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &info) && (info.fType & MFT_SEPARATOR);
}

// The line an item of the program's main menu shows on, counted from the
// popup's top (a separator shows no text): the menu and the item found by
// their texts in the program file's own menu; -1 when either is missing.
int MainMenuLine(const std::wstring& menuText, const std::wstring& itemText)
{
    const HMODULE program =
        ::LoadLibraryExW(ProgramFile().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    const HMENU bar = program ? ::LoadMenuW(program, MAKEINTRESOURCEW(IDR_MAIN_MENU)) : nullptr;
    HMENU popup = nullptr;
    for (int i = 0; bar && i < ::GetMenuItemCount(bar) && !popup; ++i)
        popup = MenuText(bar, i) == menuText ? ::GetSubMenu(bar, i) : nullptr;
    int found = -1;
    for (int i = 0, line = 0; popup && i < ::GetMenuItemCount(popup) && found < 0; ++i) {
        if (IsSeparator(popup, i))
            continue;
        found = MenuText(popup, i) == itemText ? line : -1;
        ++line;
    }
    if (bar)
        ::DestroyMenu(bar);
    if (program)
        ::FreeLibrary(program);
    return found;
}

// The line of the menu's highlighted item as the screen shows it, counted
// from the top; -1 when no line shows highlighted.
int HighlightedLine(HWND menu)
{
    const fvt_test::CPixels pixels = fvt_test::CaptureWindow(menu);
    const std::vector<std::pair<LONG, LONG>> lines = TextLines(pixels, MenuFace().ink);
    for (size_t i = 0; i < lines.size(); ++i) {
        const RECT line{0, lines[i].first, pixels.width, lines[i].second + 1};
        if (ShareOf(pixels, line, MenuHighlightFill()) >= kHighlightShare)
            return static_cast<int>(i);
    }
    return -1;
}

// Waits until the menu shows the line highlighted; false at the deadline.
bool ShowsHighlighted(HWND menu, int line)
{
    return fvt_test::PollUntil([&] { return HighlightedLine(menu) == line; }, kDeadline);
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

// From the open View menu: Down to "Rate", Right opens its sub-menu on its
// first item, Right there goes on to the next menu; Left goes back, menu by
// menu, to the first; its "S" opens the settings.
void CheckSubMenuKeys(CUserSession& session, HWND view, LONG fileLeft)
{
    const int rate = MainMenuLine(L"&View", L"Rate");
    ASSERT_GT(rate, 0) << "the program's View menu has no \"Rate\"";
    ASSERT_TRUE(ShowsHighlighted(view, 0)) << "the View menu opened with Right highlights "
                                           << HighlightedLine(view) << ", not its first item";
    for (int line = 0; line < rate; ++line)
        PressKey(VK_DOWN);
    ASSERT_TRUE(ShowsHighlighted(view, rate)) << "Down went to line " << HighlightedLine(view) << ", not \"Rate\"";
    PressKey(VK_RIGHT);
    HWND rates = nullptr;
    ASSERT_TRUE(fvt_test::PollUntil([&] { return (rates = MenuBeside(session, view)) != nullptr; }, kDeadline))
        << "Right on \"Rate\" opened no sub-menu";
    EXPECT_TRUE(ShowsHighlighted(rates, 0)) << "the sub-menu opened with Right highlights " << HighlightedLine(rates);
    session.ShotOf(::GetDesktopWindow(), L"sub-menu by the keys");
    const LONG viewLeft = WindowRect(view).left;
    PressKey(VK_RIGHT);
    const HWND layout = WaitForMenu(session, [&](HWND menu) {
        return CountMenus(session) == 1 && WindowRect(menu).left > viewLeft;
    });
    ASSERT_NE(nullptr, layout) << "Right in the sub-menu did not go on to the next menu";
    LONG left = WindowRect(layout).left;
    for (int step = 0; step < 3; ++step) {
        PressKey(VK_LEFT);
        const HWND before = WaitForMenu(session, [&](HWND menu) { return WindowRect(menu).left < left; });
        ASSERT_NE(nullptr, before) << "Left did not go back a menu";
        left = WindowRect(before).left;
    }
    EXPECT_EQ(fileLeft, left) << "Left did not go back to the first menu";
    PressKey('S');
}

}  // namespace

void CheckWindowsKeys(CUserSession& session)
{
    // The pointer rests over the picture, as a user's does: the view moving
    // under it when F10 shows the menu bar must not take the keys back.
    MoveMouse(session.ViewPoint(0.5, 0.5));
    CheckContextMenuKey(session, L"Shift+F10", [] { PressKey(VK_F10, {VK_SHIFT}); });
    CheckContextMenuKey(session, L"menu key", [] { PressKey(VK_APPS); });

    PressKey(VK_F10);
    HWND bar = nullptr;
    ASSERT_TRUE(fvt_test::PollUntil(
        [&] { return (bar = MenuBar(session.Frame())) != nullptr && IsBarShaped(WindowRect(bar)); }, kDeadline))
        << "F10 did not show the menu bar";
    session.ShotOf(bar, L"menu bar from F10");
    // The hand on the mouse moves it over the picture: the menu bar keeps
    // the keyboard, as the platform's menus do until a click or Esc.
    MoveMouse(session.ViewPoint(0.5, 0.6));
    PressKey(VK_DOWN);
    const HWND file = WaitForMenu(session);
    ASSERT_NE(nullptr, file) << "Down opened no menu after a mouse move; keys go to " << session.KeyTarget();
    // Right goes on to the next menu, twice: "&View".
    const LONG fileLeft = WindowRect(file).left;
    LONG left = fileLeft;
    HWND view = nullptr;
    for (int step = 0; step < 2; ++step) {
        PressKey(VK_RIGHT);
        view = WaitForMenu(session, [&](HWND menu) { return WindowRect(menu).left > left; });
        ASSERT_NE(nullptr, view) << "Right did not open the next menu";
        left = WindowRect(view).left;
    }
    CheckSubMenuKeys(session, view, fileLeft);
    if (::testing::Test::HasFatalFailure())
        return;
    const HWND sheet = session.Process().WaitForDialog(kSettingsCaption, kDeadline);
    ASSERT_NE(nullptr, sheet) << "\"&Settings...\" showed no settings";
    CheckSheetPageKeys(session, sheet);
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(fvt_test::PollUntil([sheet] { return !::IsWindowVisible(sheet); }, kDeadline))
        << "Esc did not close the settings";
}

}  // namespace e2e
