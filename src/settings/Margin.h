#pragma once

#include <windows.h>

// Four sides and the horizontal (cx) and vertical (cy) gaps.
struct CMargin
{
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    LONG cx = 0;
    LONG cy = 0;

    bool operator==(const CMargin&) const = default;
};
