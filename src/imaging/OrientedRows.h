#pragma once

#include "imaging/Img.h"

#include <wincodec.h>

// True when the options turn by a quarter, so width and height exchange.
bool IsQuarterTurn(WICBitmapTransformOptions options);

// Puts the rows of an unturned source, top to bottom, into an image flipped
// and turned by WIC transform options (the flips before the clockwise turn,
// as WIC applies them). A source that decodes as it goes is so read once
// whatever the turn, where a flip/rotator would ask it for whole columns,
// or for the rows from the bottom up, band after band.
class COrientedRows
{
public:
    // image is already the turned size, its pixels allocated; the rows are
    // sourceWidth pixels of its format.
    COrientedRows(CImg& image, WICBitmapTransformOptions options, int sourceWidth, int sourceHeight);

    // Source row y.
    void Place(const BYTE* row, int y) const;

private:
    POINT Target(int x, int y) const;
    template <size_t Bytes>
    void PlaceBytes(const BYTE* row, ptrdiff_t at, ptrdiff_t step) const;
    void PlaceBits(const BYTE* row, POINT first, POINT next) const;

    CImg& m_image;
    WICBitmapTransformOptions m_options;
    int m_width;
    int m_height;
};
