#pragma once

#include <algorithm>

// The valid range of a numeric setting, declared beside its field. Readers
// of stored settings clamp with it, so that a hand-edited file cannot give
// later code a zero to divide by; code that divides clamps again, since
// the dialogs' setters store whatever they are given.
template <class T>
struct CSettingRange
{
    T min;
    T max;

    constexpr T Clamp(T value) const
    {
        // NaN compares false both ways and would pass through.
        if (!(value >= min))
            return min;
        return std::min(value, max);
    }
};
