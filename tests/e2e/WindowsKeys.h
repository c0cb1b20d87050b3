#pragma once

#include "UserSession.h"

namespace e2e {

// The keys Windows gives every program, pressed on a frame in front that
// shows a page of photos: Shift+F10 and the Menu key open the view's menu;
// F10 shows the hidden menu bar with the keyboard on its first menu, Down
// opens that menu and Right the next ones; Esc closes each. Failures are the
// test's.
void CheckWindowsKeys(CUserSession& session);

}  // namespace e2e
