#pragma once

#include "UserSession.h"

namespace e2e {

// The keys Windows gives every program, pressed on a frame in front that
// shows a page of photos, with the pointer resting over the picture:
// Shift+F10 and the Menu key open the view's menu;
// F10 shows the hidden menu bar with the keyboard on its first menu, which
// a mouse move over the picture leaves there, Down opens that menu, Right the next one on its first item; in "&View" Down
// goes to "Rate", whose sub-menu Right opens on its first item, and Right
// there goes on to the next menu; Left goes back to the first, and its "S"
// the settings, whose pages Ctrl+Tab and Ctrl+Shift+Tab turn, wrapping
// round; Esc closes them. Failures are the test's.
void CheckWindowsKeys(CUserSession& session);

}  // namespace e2e
