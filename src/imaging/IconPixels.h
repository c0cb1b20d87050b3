#pragma once

// Reading icons into 32-bit pixels (private to imaging).

#include <windows.h>

// The icon's pixels as top-down B, G, R, A rows of width * 4 bytes, width x
// height being the size the icon was loaded at. Icons without an alpha
// channel take their transparency from the mask, so they are not drawn fully
// transparent. False when the bitmaps cannot be read.
bool ReadIconPixels(HICON icon, int width, int height, BYTE* out);
