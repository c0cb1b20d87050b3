#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fvt_test {

// What the screen shows in a rectangle, as 0x00RRGGBB pixels, rows top-down.
struct CPixels
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> bits;

    uint32_t At(int x, int y) const { return bits[static_cast<size_t>(y) * width + x]; }
};

// Reads back the screen pixels under a window's client area.
CPixels CaptureClient(HWND hwnd);
// The same under the whole window, its frame included.
CPixels CaptureWindow(HWND hwnd);
// The same under a rectangle of the screen.
CPixels CaptureScreen(const RECT& rect);
// What the window painted into its client area, read through its own device
// context: under Wine the screen shows it a little later.
CPixels CapturePainted(HWND hwnd);

// "#RRGGBB", for failure messages that name the colour.
std::wstring ColorText(uint32_t rgb);

}  // namespace fvt_test

// Checks one pixel and names its place and both colours on failure.
#define EXPECT_PIXEL(pixels, x, y, rgb)                                                   \
    EXPECT_EQ(::fvt_test::ColorText((pixels).At((x), (y))), ::fvt_test::ColorText(rgb)) \
        << "pixel (" << (x) << ", " << (y) << ")"
