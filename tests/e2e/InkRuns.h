#pragma once

#include "support/Screenshot.h"

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace e2e {

// Words of a menu bar lie further apart than letters; lines of a menu too.
inline constexpr LONG kWordGap = 6;
inline constexpr LONG kLineGap = 3;

// Whether a pixel of the rectangle [x0, x1) x [y0, y1) is near the ink.
bool HasInk(const fvt_test::CPixels& pixels, LONG x0, LONG x1, LONG y0, LONG y1, uint32_t ink);
// The words of a row of text in the picture, as runs of columns with ink,
// each as [first, last].
std::vector<std::pair<LONG, LONG>> WordColumns(const fvt_test::CPixels& pixels, uint32_t ink);
// The lines of text in the picture, as runs of rows with ink, each as
// [first, last].
std::vector<std::pair<LONG, LONG>> TextLines(const fvt_test::CPixels& pixels, uint32_t ink);

}  // namespace e2e
