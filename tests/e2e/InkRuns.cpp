/*
 * Finds text in a picture by its colour: a column or row counts as inked once a single pixel in it
 * is near the ink, and inked ones close together merge into a run. Words and lines differ only in
 * the axis scanned and the gap allowed.
 */
#include "InkRuns.h"

#include "Colours.h"

namespace e2e {

namespace {

// Runs of indexes where the predicate holds, joined across gaps shorter than
// the gap; each as [first, last].
template <typename Holds>
std::vector<std::pair<LONG, LONG>> Runs(LONG count, LONG gap, Holds holds)
{
    std::vector<std::pair<LONG, LONG>> runs;
    for (LONG i = 0; i < count; ++i) {
        if (!holds(i))
            continue;
        // With a gap of 6, inked columns 10 and 16 share a run, while 10 and 17 make two.
        if (!runs.empty() && i - runs.back().second <= gap)
            runs.back().second = i;
        else
            runs.emplace_back(i, i);
    }
    return runs;
}

}  // namespace

bool HasInk(const fvt_test::CPixels& pixels, LONG x0, LONG x1, LONG y0, LONG y1, uint32_t ink)
{
    for (LONG y = y0; y < y1; ++y) {
        for (LONG x = x0; x < x1; ++x) {
            if (IsNear(pixels.At(x, y), ink))
                return true;
        }
    }
    return false;
}

std::vector<std::pair<LONG, LONG>> WordColumns(const fvt_test::CPixels& pixels, uint32_t ink)
{
    return Runs(pixels.width, kWordGap, [&](LONG x) { return HasInk(pixels, x, x + 1, 0, pixels.height, ink); });
}

std::vector<std::pair<LONG, LONG>> TextLines(const fvt_test::CPixels& pixels, uint32_t ink)
{
    return Runs(pixels.height, kLineGap, [&](LONG y) { return HasInk(pixels, 0, pixels.width, y, y + 1, ink); });
}

}  // namespace e2e
