/*
 * Checks a window rectangle and moves it onto a screen area.
 */
#include "uikit/windows/WindowState.h"

bool IsEmptyBounds(const RECT& bounds)
{
    return bounds.right <= bounds.left || bounds.bottom <= bounds.top;
}

RECT ShiftIntoScreen(RECT bounds, const RECT& screen)
{
    if (bounds.bottom > screen.bottom)
        ::OffsetRect(&bounds, 0, screen.bottom - bounds.bottom);
    // Runs after the bottom step so that the top wins: on a screen from 0 to 100, bounds 20 to 150
    // become -30 to 100, then 0 to 130.
    if (bounds.top < screen.top)
        ::OffsetRect(&bounds, 0, screen.top - bounds.top);
    if (bounds.right > screen.right)
        ::OffsetRect(&bounds, screen.right - bounds.right, 0);
    if (bounds.left < screen.left)
        ::OffsetRect(&bounds, screen.left - bounds.left, 0);
    return bounds;
}

RECT GetVirtualScreenRect()
{
    // Negative when a monitor lies left of the primary one.
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}
