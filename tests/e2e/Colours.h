#pragma once

#include "support/Screenshot.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// The colour each photo of the "photos" folder is made of, in name order:
// every mix of the channel levels 0x30, 0x90 and 0xF0 but the greys.
const std::vector<uint32_t>& PhotoColours();

// The colour most of the area shows: the fullest bucket of colours alike to
// a sixteenth per channel, as the mean of its pixels. JPEG, scaling
// and filters change single pixels, never which colour covers the area.
uint32_t DominantColour(const fvt_test::CPixels& pixels, const RECT& area);
// The share of the area's pixels near the colour, from 0 to 1.
double ShareOf(const fvt_test::CPixels& pixels, const RECT& area, uint32_t rgb);

// Every channel within the tolerance.
inline constexpr int kColourTolerance = 40;
bool IsNear(uint32_t a, uint32_t b, int tolerance = kColourTolerance);

// The photo whose colour is near, or -1.
int PhotoOfColour(uint32_t rgb);

}  // namespace e2e
