/*
 * Supplies tooltip texts for command buttons and the popup menu behind a rebar's chevron. For a
 * chevron click, ShowChevronMenu finds the band's child, BuildChevronMenu lists the buttons that
 * do not fit, and the popup is tracked by the frame's command bar or directly. The popup may
 * borrow submenus from a menu bar, so it must be freed with DestroyChevronMenu rather than a plain
 * DestroyMenu. Tooltips and buttons without text both take their wording from the command's string
 * resource.
 */
#include "atl/AtlFrameBars.h"

#include "atl/AtlCmdBar.h"
#include "atl/AtlModule.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace WTL {

namespace {

// The text after the first newline of a string; empty without one.
std::wstring LoadShortName(UINT id)
{
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself. That text
    // need not end in a null, so the returned length bounds the copy.
    const int length =
        ::LoadStringW(ATL::_AtlBaseModule.GetResourceInstance(), id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0 || !text)
        return {};
    const std::wstring whole(text, static_cast<size_t>(length));
    const size_t newline = whole.find(L'\n');
    // "Open a file\nOpen" gives "Open".
    return newline == std::wstring::npos ? std::wstring() : whole.substr(newline + 1);
}

// Puts the bar's own submenu into the popup, not a copy, so both menus refer to it until
// DestroyChevronMenu detaches it. Items without a submenu are left out.
void AppendMenuBarItem(HMENU popup, HMENU bar, int index)
{
    wchar_t text[256]{};
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_SUBMENU | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = 256;
    if (!::GetMenuItemInfoW(bar, static_cast<UINT>(index), TRUE, &item) || !item.hSubMenu)
        return;
    ::AppendMenuW(popup, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(item.hSubMenu), text);
}

void AppendButtonItem(HMENU popup, HWND toolbar, const TBBUTTON& button)
{
    if (button.fsStyle & BTNS_SEP) {
        // Keeps the popup from starting with a separator when the buttons before it all fit on the
        // toolbar.
        if (::GetMenuItemCount(popup) > 0)
            ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        return;
    }
    const UINT id = static_cast<UINT>(button.idCommand);
    // Without a buffer the message returns only the length, which excludes the null. The string is
    // therefore sized one larger for the second call and trimmed afterwards.
    const int length = static_cast<int>(::SendMessageW(toolbar, TB_GETBUTTONTEXTW, id, 0));
    std::wstring text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length) + 1);
        ::SendMessageW(toolbar, TB_GETBUTTONTEXTW, id, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
    } else {
        text = LoadShortName(id);
    }
    const UINT grayed = button.fsState & TBSTATE_ENABLED ? 0 : MF_GRAYED;
    ::AppendMenuW(popup, MF_STRING | grayed, id, text.c_str());
}

// Clamped into the nearest monitor when the point lies outside all of them.
POINT ClampToMonitor(POINT point)
{
    if (::MonitorFromPoint(point, MONITOR_DEFAULTTONULL))
        return point;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info))
        return point;
    // The right and bottom edges lie just outside the monitor, hence the minus one: on a monitor
    // spanning 0 to 1920, x = 2000 becomes 1919.
    point.x = std::max(info.rcMonitor.left, std::min(point.x, info.rcMonitor.right - 1));
    point.y = std::max(info.rcMonitor.top, std::min(point.y, info.rcMonitor.bottom - 1));
    return point;
}

// The click that closed the popup on the chevron would open it again.
void DropClickInside(HWND rebar, const RECT& chevron)
{
    // Only looks at first, so that a click elsewhere on the rebar stays queued and is handled
    // normally.
    MSG msg{};
    if (!::PeekMessageW(&msg, rebar, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE))
        return;
    // The casts keep the sign: a low word of 0xFFFF is -1, not 65535. The point is in the rebar's
    // client coordinates, as is the chevron's rectangle.
    const POINT point{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    if (::PtInRect(&chevron, point))
        ::PeekMessageW(&msg, rebar, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE);
}

// A button's tooltip (not a window's) gets the short name of its command.
template <class TInfo, class TCopy>
BOOL FillToolTip(NMHDR* header, TCopy copy) noexcept
{
    auto* info = reinterpret_cast<TInfo*>(header);
    // With this flag idFrom holds a window handle, not a command id.
    if (info->uFlags & TTF_IDISHWND)
        return FALSE;
    try {
        copy(*info, LoadShortName(static_cast<UINT>(header->idFrom)));
    } catch (...) {
        return FALSE;
    }
    // The loaded name is a temporary, so the text is served from the buffer inside the
    // notification.
    info->lpszText = info->szText;
    return TRUE;
}

}  // namespace

BOOL SetToolTipText(NMHDR* header) noexcept
{
    if (!header || header->idFrom == 0)
        return FALSE;
    if (header->code == TTN_GETDISPINFOW) {
        return FillToolTip<NMTTDISPINFOW>(header, [](NMTTDISPINFOW& info, const std::wstring& name) {
            ::lstrcpynW(info.szText, name.c_str(), static_cast<int>(std::size(info.szText)));
        });
    }
    if (header->code == TTN_GETDISPINFOA) {
        return FillToolTip<NMTTDISPINFOA>(header, [](NMTTDISPINFOA& info, const std::wstring& name) {
            ::WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, info.szText, static_cast<int>(std::size(info.szText)),
                                  nullptr, nullptr);
            // The conversion leaves no terminating null when the name does not fit.
            info.szText[std::size(info.szText) - 1] = '\0';
        });
    }
    return FALSE;
}

HMENU BuildChevronMenu(HWND toolbar)
{
    // A button size of 0 is taken to mean that the child is not a toolbar.
    if (!toolbar || ::SendMessageW(toolbar, TB_GETBUTTONSIZE, 0, 0) == 0)
        return nullptr;
    // A nonzero answer marks a command bar, whose buttons are then matched to the menu's items by
    // index.
    const HMENU bar = reinterpret_cast<HMENU>(::SendMessageW(toolbar, CBRM_GETMENU, 0, 0));
    RECT client{};
    ::GetClientRect(toolbar, &client);
    const HMENU popup = ::CreatePopupMenu();
    if (!popup)
        return nullptr;
    const int count = static_cast<int>(::SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        TBBUTTON button{};
        RECT rect{};
        // Passes over hidden buttons and those that fit entirely. In a client area 200 wide, a
        // button ending at 200 is skipped and one ending at 203 is listed, though partly visible.
        if (!::SendMessageW(toolbar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button))
            || (button.fsState & TBSTATE_HIDDEN)
            || !::SendMessageW(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect))
            || rect.right <= client.right)
            continue;
        if (bar)
            AppendMenuBarItem(popup, bar, index);
        else
            AppendButtonItem(popup, toolbar, button);
    }
    if (::GetMenuItemCount(popup) > 0)
        return popup;
    ::DestroyMenu(popup);
    return nullptr;
}

void DestroyChevronMenu(HMENU menu) noexcept
{
    if (!menu)
        return;
    // DestroyMenu also destroys submenus, which still belong to the menu bar, so they are detached
    // first. Counting down keeps the remaining positions valid after each removal.
    for (int index = ::GetMenuItemCount(menu); index-- > 0;) {
        if (::GetSubMenu(menu, index))
            ::RemoveMenu(menu, static_cast<UINT>(index), MF_BYPOSITION);
    }
    ::DestroyMenu(menu);
}

BOOL ShowChevronMenu(HWND frame, const NMREBARCHEVRON& chevron)
{
    const HWND rebar = chevron.hdr.hwndFrom;
    REBARBANDINFOW band{};
    band.cbSize = REBARBANDINFOW_V6_SIZE;
    band.fMask = RBBIM_CHILD;
    HMENU popup = nullptr;
    if (::SendMessageW(rebar, RB_GETBANDINFOW, chevron.uBand, reinterpret_cast<LPARAM>(&band)))
        popup = BuildChevronMenu(band.hwndChild);
    if (!popup) {
        ::MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    // Maps a copy to screen coordinates for the menu; DropClickInside still needs the original in
    // the rebar's coordinates.
    RECT excluded = chevron.rc;
    ::MapWindowPoints(rebar, nullptr, reinterpret_cast<POINT*>(&excluded), 2);
    // The menu is placed so as not to cover this rectangle, the chevron itself.
    TPMPARAMS params{sizeof params, excluded};
    const UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_VERTICAL | TPM_VERPOSANIMATION;
    const HWND bar = reinterpret_cast<HWND>(::SendMessageW(frame, CBRM_GETCMDBAR, 0, 0));
    try {
        if (bar && ::IsWindow(bar)) {
            CBRPOPUPMENU menu{sizeof menu, popup, flags, excluded.left, excluded.bottom, &params};
            ::SendMessageW(bar, CBRM_TRACKPOPUPMENU, 0, reinterpret_cast<LPARAM>(&menu));
        } else {
            const POINT point = ClampToMonitor({excluded.left, excluded.bottom});
            ::TrackPopupMenuEx(popup, flags, point.x, point.y, frame, &params);
        }
    } catch (...) {
        // Detaches the borrowed submenus on this path too before the exception goes on.
        DestroyChevronMenu(popup);
        throw;
    }
    DestroyChevronMenu(popup);
    DropClickInside(rebar, chevron.rc);
    return TRUE;
}

}  // namespace WTL
