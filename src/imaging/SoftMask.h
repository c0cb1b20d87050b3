#pragma once

#include <windows.h>

// The soft masks are members of CImg (DrawSoftRectMask, DrawSoftEllipseMask,
// DrawSoftCircleMask). Their edge is the logistic 255 / (1 + exp(k * d)) of
// the signed distance d to the shape (negative inside).

// The smallest n >= 1 for which a pixel n inside the edge is fully opaque; the
// masks leave pixels that deep alone. Throws IDS_INTERNAL_ERROR for a
// steepness that is not above 0 (the edge would never end).
UINT32 GetSoftMaskFalloff(float k);
