/*
 * Does small coordinate arithmetic on points and rectangles, the rectangle helpers working in
 * place.
 */
#include "uikit/windows/PointRect.h"

#include <cstdlib>

POINT AbsDiff(POINT a, POINT b)
{
    return {std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

bool IsLessOrEqual(POINT a, POINT b)
{
    return a.x <= b.x && a.y <= b.y;
}

bool NormalizeRect(RECT& rect)
{
    bool changed = false;
    if (rect.right < rect.left) {
        rect.right = rect.left;
        changed = true;
    }
    if (rect.bottom < rect.top) {
        rect.bottom = rect.top;
        changed = true;
    }
    return changed;
}

bool DeflateRectBy(RECT& rect, const RECT& by)
{
    rect.left += by.left;
    rect.top += by.top;
    rect.right -= by.right;
    rect.bottom -= by.bottom;
    // Taking 6 from each side of 0 to 10 gives 6 to 4; right is raised to 6 and the answer is
    // false.
    return !NormalizeRect(rect);
}
