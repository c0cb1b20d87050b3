#pragma once

#include "imaging/Img.h"
#include "imaging/ImgInfo.h"

#include <wincodec.h>

// What CImg::ComposeFrame needs to build the picture of one animation frame
// on a canvas that has the logical screen size and no pixels yet.
struct CComposeArgs
{
    const CImg* frame = nullptr;
    RECT frameRect = {};
    // How the previous frame leaves the canvas.
    ImgDisposal previousDisposal = DISPOSAL_UNDEFINED;
    RECT previousRect = {};
    UINT32 background = 0;  // B, G, R, A from the lowest byte
    const CImg* previous = nullptr;        // the previous composed picture
    const CImg* beforePrevious = nullptr;  // the one before that
    WICBitmapInterpolationMode mode = WICBitmapInterpolationModeFant;
    // The frame's pixels replace its rectangle instead of being blended over
    // it (an animated PNG frame with the blend op "source").
    bool replace = false;
};
