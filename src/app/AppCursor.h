#pragma once

#include <windows.h>

// The five cursors of the main frame: 0 the arrow, 1 the hand, 2 and 3 made
// from the icons IDI_CURSOR_HAND and IDI_CURSOR_GRAB at the size given, 4
// the west-east sizing arrow. Null for any other kind or when the cursor
// cannot be made. The caller destroys a cursor of kind 2 or 3; the others
// are shared.
HCURSOR LoadAppCursor(int kind, int size);

// A cursor with its hot spot at the top left, from the icon resource loaded
// at size x size; null when the icon is missing.
HCURSOR MakeCursorFromIcon(UINT iconId, int size);
