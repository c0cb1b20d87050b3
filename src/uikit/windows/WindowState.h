#pragma once

#include <windows.h>

// The stored window state of a frame that can go full screen: the frame fills
// it from its settings section.
struct CWindowState
{
    bool fullScreen = false;
    bool maximized = false;
    // Window rectangle of the restored state; empty keeps the place Windows
    // gives the window.
    RECT normalBounds{};
};

// A width or height of zero or less: a hand-edited file must not give a
// window of no size.
bool IsEmptyBounds(const RECT& bounds);

// bounds moved, not resized, into screen: bottom, then top, then right, then
// left, so a rectangle larger than the screen keeps its top-left corner on it.
RECT ShiftIntoScreen(RECT bounds, const RECT& screen);

// The rectangle of all monitors.
RECT GetVirtualScreenRect();
