#pragma once

#include <windows.h>
#include <commctrl.h>

namespace WTL {

// The short name of a command for a toolbar button's tooltip: the text after
// the first newline of the string with the command's id ("description\nshort
// name"). TRUE when the notification was a button's and got its text.
BOOL SetToolTipText(NMHDR* header) noexcept;

// The popup of a rebar band's chevron: the items of the band's toolbar that
// lie beyond its visible width. A menu bar's items keep their sub-menus;
// another toolbar's buttons become commands with their text (or short
// name), greyed when disabled. Null when nothing is hidden or the band holds
// no toolbar; the caller destroys it with DestroyChevronMenu.
HMENU BuildChevronMenu(HWND toolbar);
// Takes back the borrowed sub-menus, then destroys the popup.
void DestroyChevronMenu(HMENU menu) noexcept;

// Shows the chevron's popup below the chevron, through the frame's menu bar
// when it has one. FALSE when there was nothing to show: that beeps.
BOOL ShowChevronMenu(HWND frame, const NMREBARCHEVRON& chevron);

}  // namespace WTL
