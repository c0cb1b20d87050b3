/*
 * Carries an image's orientation over to one animation frame: MapTopLeft first finds the new
 * corner of the placement rectangle, then the orientation is composed into the frame's own.
 */
#include "document/FrameOrientation.h"

#include "imaging/ImgInfo.h"

#include <utility>

namespace {

// The rectangle's new left and top under orientation o (2 to 8) in a shown
// image of W x H.
POINT MapTopLeft(const RECT& r, int o, SIZE shown)
{
    const LONG W = shown.cx;
    const LONG H = shown.cy;
    switch (o) {
    case 2: return {W - r.right, r.top};
    case 3: return {W - r.right, H - r.bottom};
    case 4: return {r.left, H - r.bottom};
    case 5: return {r.top, r.left};
    case 6: return {W - r.bottom, r.left};
    case 7: return {W - r.bottom, H - r.right};
    case 8: return {r.top, H - r.right};
    default: return {r.left, r.top};
    }
}

}  // namespace

void ApplyFrameOrientation(CImgInfoPerFrame& frame, int o, bool mapRect, SIZE shown)
{
    if (mapRect && o > 1) {
        RECT& r = frame.m_bounds;
        LONG width = r.right - r.left;
        LONG height = r.bottom - r.top;
        if (SwapsDimensions(o))
            std::swap(width, height);
        // With o = 6 and a shown width of 600, {10, 20, 110, 70} has sides 100 x 50, swapped to 50
        // x 100, and its corner goes to {530, 10}, which gives {530, 10, 580, 110}.
        const POINT topLeft = MapTopLeft(r, o, shown);
        r = {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    }
    frame.m_orientation = ComposeOrientation(frame.m_orientation, o);
}
