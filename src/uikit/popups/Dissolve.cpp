/*
 * Thins a 32-bit picture by clearing pixels to transparent black in a repeating 8×8 pattern whose
 * density follows the opacity. The choice depends on position and opacity alone, so a falling
 * opacity clears more pixels and brings none back.
 */
#include "uikit/popups/Dissolve.h"

#include "imaging/Dib.h"

#include <cstring>

namespace {

// The 8×8 Bayer matrix: each threshold once, neighbours far apart.
constexpr BYTE kThresholds[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};

constexpr int kLevels = 64;

}  // namespace

bool IsKeptByDissolve(int x, int y, BYTE opacity)
{
    // Rounds to a count of 0 to 64 kept pixels per block: opacity 128 gives (8192 + 127) / 255 =
    // 32, while 1 gives 191 / 255 = 0.
    const int kept = (opacity * kLevels + 127) / 255;
    return kThresholds[y & 7][x & 7] < kept;
}

void Dissolve(CDib& picture, BYTE opacity)
{
    const BITMAPINFOHEADER* header = picture.GetHeader();
    if (opacity == 255 || !header || header->biBitCount != 32 || !picture.GetBits())
        return;
    ::GdiFlush();
    ptrdiff_t step = 0;
    BYTE* row = picture.GetTopRow(step);
    const int width = picture.GetWidth();
    const int height = picture.GetHeight() < 0 ? -picture.GetHeight() : picture.GetHeight();
    for (int y = 0; y < height; ++y, row += step) {
        for (int x = 0; x < width; ++x) {
            if (!IsKeptByDissolve(x, y, opacity))
                std::memset(row + static_cast<size_t>(x) * 4, 0, 4);
        }
    }
}
