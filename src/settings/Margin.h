#pragma once

#include "uikit/bound_controls/SettingRange.h"

#include <windows.h>

#include <initializer_list>

// Four sides and the horizontal (cx) and vertical (cy) gaps.
struct CMargin
{
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    LONG cx = 0;
    LONG cy = 0;

    // Pixels; the cell layout halves the gaps after subtracting from them,
    // which overflows near the ends of the type.
    static constexpr CSettingRange<LONG> kRange{0, 10000};

    void ClampToRanges()
    {
        for (LONG* value : {&left, &top, &right, &bottom, &cx, &cy})
            *value = kRange.Clamp(*value);
    }

    bool operator==(const CMargin&) const = default;
};
