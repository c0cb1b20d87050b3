#pragma once

#include <windows.h>

// Colours are 32-bit ARGB values, alpha in the top byte.
using ARGB32 = DWORD;

// A system colour, opaque.
ARGB32 SysColorToArgb(int index);
// (1 - t) * a + t * b, truncated and kept within 0 to 255.
BYTE BlendChannel(BYTE a, BYTE b, double t);
// BlendChannel on each of the four channels.
ARGB32 BlendArgb(ARGB32 a, ARGB32 b, double t);
