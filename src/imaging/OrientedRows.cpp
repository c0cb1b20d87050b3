/*
 * Writes a source image row by row into its flipped and turned place. Target maps a source pixel
 * to its destination; Place calls it for the first two pixels of a row and derives a constant
 * step, so the copying loops need no mapping per pixel. Rows don't depend on one another, but y
 * must lie within the source height, as nothing checks it.
 */
#include "imaging/OrientedRows.h"

#include <cstring>

bool IsQuarterTurn(WICBitmapTransformOptions options)
{
    // The low two bits hold the turn; the flips are separate, higher bits and must not affect the
    // comparison.
    const int turn = options & 3;
    return turn == WICBitmapTransformRotate90 || turn == WICBitmapTransformRotate270;
}

COrientedRows::COrientedRows(CImg& image, WICBitmapTransformOptions options, int sourceWidth, int sourceHeight)
    : m_image(image), m_options(options), m_width(sourceWidth), m_height(sourceHeight)
{
}

// Where source pixel (x, y) lands: flipped first, then turned clockwise.
POINT COrientedRows::Target(int x, int y) const
{
    const int fx = (m_options & WICBitmapTransformFlipHorizontal) ? m_width - 1 - x : x;
    const int fy = (m_options & WICBitmapTransformFlipVertical) ? m_height - 1 - y : y;
    switch (m_options & 3) {
    case WICBitmapTransformRotate90:
        // In a source 3 wide and 2 high, (0, 0) lands on (1, 0) and (2, 1) on (0, 2), inside the
        // turned 2 by 3 image.
        return {m_height - 1 - fy, fx};
    case WICBitmapTransformRotate180:
        return {m_width - 1 - fx, m_height - 1 - fy};
    case WICBitmapTransformRotate270:
        return {fy, m_width - 1 - fx};
    default:
        return {fx, fy};
    }
}

void COrientedRows::Place(const BYTE* row, int y) const
{
    // The pixels of one source row land on one line of the image, one step
    // apart.
    const POINT first = Target(0, y);
    // For a source one pixel wide this point may lie outside the image; it serves only to find the
    // step.
    const POINT next = Target(1, y);
    const ptrdiff_t stride = m_image.GetStride();
    const ptrdiff_t bytes = m_image.GetBitsPerPixel() / 8;
    const ptrdiff_t at = first.y * stride + first.x * bytes;
    // Signed, since the step can run backwards: a quarter turn clockwise gives +stride, a half
    // turn gives -bytes.
    const ptrdiff_t step = (next.y - first.y) * stride + (next.x - first.x) * bytes;
    switch (m_image.GetBitsPerPixel()) {
    case 8:
        return PlaceBytes<1>(row, at, step);
    case 24:
        return PlaceBytes<3>(row, at, step);
    case 32:
        return PlaceBytes<4>(row, at, step);
    case 40:
        return PlaceBytes<5>(row, at, step);
    default:
        return PlaceBits(row, first, next);
    }
}

template <size_t Bytes>
void COrientedRows::PlaceBytes(const BYTE* row, ptrdiff_t at, ptrdiff_t step) const
{
    BYTE* bits = m_image.m_bits.data();
    for (int x = 0; x < m_width; ++x, at += step, row += Bytes)
        std::memcpy(bits + at, row, Bytes);
}

// One bit a pixel, the first pixel in the high bit, as WIC packs them.
void COrientedRows::PlaceBits(const BYTE* row, POINT first, POINT next) const
{
    BYTE* bits = m_image.m_bits.data();
    const size_t stride = m_image.GetStride();
    for (int x = 0; x < m_width; ++x) {
        const int tx = first.x + x * (next.x - first.x);
        const int ty = first.y + x * (next.y - first.y);
        BYTE& target = bits[static_cast<size_t>(ty) * stride + static_cast<size_t>(tx >> 3)];
        // For tx = 10 the byte is 10 >> 3 = 1 and the mask 0x80 >> 2 = 0x20.
        const BYTE mask = static_cast<BYTE>(0x80 >> (tx & 7));
        const bool on = (row[x >> 3] & (0x80 >> (x & 7))) != 0;
        // Clears as well as sets, so the image's earlier contents don't show through, and the
        // byte's other seven pixels stay.
        target = static_cast<BYTE>(on ? target | mask : target & ~mask);
    }
}
