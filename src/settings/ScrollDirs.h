#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace fvt {

// One auto-scroll step: a direction, or a horizontal and a vertical one
// together; 0 does not move. F and B are right and left in from-left mode
// and the other way round in from-right mode.
struct ScrollDir
{
    enum : DWORD { L = 0x1, U = 0x2, R = 0x4, D = 0x8, F = 0x10, B = 0x20 };
    static constexpr DWORD Horizontal = L | R | F | B;
    static constexpr DWORD Vertical = U | D;
};

using CScrollSteps = std::vector<DWORD>;

}  // namespace fvt

// The text form: a step is its letters (also their full-width forms when
// read), steps are separated by "|" (or the full-width vertical line).

// The directions of the letters; another character throws
// IDS_UNKNOWN_SCROLL_CHARACTER.
DWORD ParseScrollStep(const std::wstring& text);
// Letters in the order F, B, L, R, U, D; bits above B are ignored.
std::wstring FormatScrollDirs(DWORD step);
// Throws IDS_SCROLL_FB_WITH_LR for F or B with L or R,
// IDS_OPPOSITE_SCROLL_CHARACTERS for two opposite letters.
void CheckScrollStep(DWORD step);
// Parses and validates a whole list (IDS_UNKNOWN_SCROLL_CHARACTER to
// IDS_SAME_SCROLL_DIRECTION_TWICE). An empty text gives no steps, an empty
// part a step 0. On failure the list is left empty.
void ParseScrollDirs(const std::wstring& text, fvt::CScrollSteps& steps);
// L and R, U and D, F and B swapped.
DWORD OppositeScrollDir(DWORD step);
