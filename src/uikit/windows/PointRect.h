#pragma once

#include <windows.h>

// (|dx|, |dy|) of two points.
POINT AbsDiff(POINT a, POINT b);
// a.x <= b.x and a.y <= b.y.
bool IsLessOrEqual(POINT a, POINT b);
// Raises right to left and bottom to top where they are smaller; true when
// anything changed.
bool NormalizeRect(RECT& rect);
// Moves each side inwards by the matching side of by, then raises right and
// bottom where they fell below left and top; true when none had to be raised.
bool DeflateRectBy(RECT& rect, const RECT& by);
