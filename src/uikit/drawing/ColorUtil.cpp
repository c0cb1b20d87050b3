/*
 * Builds and mixes ARGB colours one 8-bit channel at a time.
 */
#include "uikit/drawing/ColorUtil.h"

namespace {

BYTE Channel(ARGB32 color, int shift)
{
    return static_cast<BYTE>((color >> shift) & 0xFF);
}

}  // namespace

ARGB32 SysColorToArgb(int index)
{
    const COLORREF color = ::GetSysColor(index);
    // COLORREF keeps red in the lowest byte and ARGB keeps blue there, so the channels are
    // reordered.
    return 0xFF000000u | (static_cast<ARGB32>(GetRValue(color)) << 16) | (static_cast<ARGB32>(GetGValue(color)) << 8) |
           GetBValue(color);
}

BYTE BlendChannel(BYTE a, BYTE b, double t)
{
    // With a 10, b 20 and t 0.25 this is 12.5, stored as 12. A t outside 0 to 1 extrapolates and
    // may hit the bounds below.
    const double value = (1.0 - t) * a + t * b;
    if (value >= 255.0)
        return 255;
    if (value <= 0.0)
        return 0;
    return static_cast<BYTE>(value);
}

ARGB32 BlendArgb(ARGB32 a, ARGB32 b, double t)
{
    ARGB32 result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= static_cast<ARGB32>(BlendChannel(Channel(a, shift), Channel(b, shift), t)) << shift;
    return result;
}
