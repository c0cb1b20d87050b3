#pragma once

#include <windows.h>

// Placement of windows that pop up next to something, in screen
// coordinates.

// Moves rect (size kept) into bound, then, when it overlaps the exclusion,
// to the side of it that leaves least outside the bound and moves least.
// Either rectangle may be null.
void FitRectInRect(RECT& rect, const RECT* exclusion, const RECT* bound);
// The top-left corner for a popup below (else above) the anchor, centred on
// it and kept on the work area of the anchor's monitor.
POINT PlacePopupNearRect(const RECT& anchor, int width, int height);
// The visible frame: the window manager's frame bounds when "dwmapi" is
// already loaded, else the window rectangle.
HRESULT GetVisibleWindowRect(HWND window, RECT& rect);
// Where a window whose rectangle is outer and whose visible frame is visible
// goes so that the frame lands where PlacePopupNearRect puts it. Windows 10
// and 11 draw no frame over the resizing borders, so the frame is smaller.
POINT PlaceVisibleFrameNearRect(const RECT& outer, const RECT& visible, const RECT& anchor);
// Moves the window so that its visible frame lands where PlacePopupNearRect
// puts it. Where the frame bounds cannot be had (Wine answers E_NOTIMPL)
// the window rectangle stands for the frame rather than not moving.
void MoveWindowVisibleFrame(HWND window, const RECT& anchor);
