#pragma once

#include <windows.h>

namespace e2e {

RECT WindowRect(HWND window);

// The frame's menu bar: the slimmest wide window along the top of the menu
// panel, the first row of its bands. While the panel hides, the window
// along the top is the view; null when the frame shows no wide window.
HWND MenuBar(HWND frame);

// A bar is many times wider than it is high; the view below it is not.
bool IsBarShaped(const RECT& rect);

}  // namespace e2e
