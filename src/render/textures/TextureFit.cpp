/*
 * Finds a texture size the device accepts and scales a picture's rows to a given size.
 * FitTextureSize clamps the sides to the cached device limits, and FitsDeviceTexture asks whether
 * that would change anything. CRowResampler works out the source columns once, then averages a
 * block of source pixels for each result pixel, row by row.
 */
#include "render/textures/TextureFit.h"

#include "render/dx/DxDeviceCaps.h"

#include <algorithm>

namespace dx {

namespace {

// The first source index of result index i when n source items become m;
// every result item takes at least one.
int SourceStart(int i, int n, int m)
{
    // The product needs 64 bits: 50000 * 50000 is already too large for an int.
    return static_cast<int>(static_cast<long long>(i) * n / m);
}

int SourceEnd(int i, int n, int m)
{
    // Shrinking 5 items to 3 gives the ranges 0-1, 1-3 and 3-5, end excluded. Enlarging 2 to 4
    // would give empty ranges, so the end is at least start + 1 and each item is used twice.
    return std::max(SourceStart(i, n, m) + 1, SourceStart(i + 1, n, m));
}

}  // namespace

SIZE FitTextureSize(const DeviceHandle& device, int width, int height)
{
    // Without a device the texture's creation reports the failure.
    if (!device)
        return SIZE{width, height};
    const D3DCAPS9& caps = GetCachedDeviceCaps(device.p);
    // A device that reports no limit is taken at its word.
    const int maxWidth = caps.MaxTextureWidth ? static_cast<int>(caps.MaxTextureWidth) : width;
    const int maxHeight = caps.MaxTextureHeight ? static_cast<int>(caps.MaxTextureHeight) : height;
    SIZE size{std::min(width, maxWidth), std::min(height, maxHeight)};
    const long long ratio = caps.MaxTextureAspectRatio;
    // Rounded up, or the ratio would still be exceeded: 8001 x 10 at a ratio of 100 needs a height
    // of 81, as 80 allows only 8000.
    if (ratio > 0 && size.cx > size.cy * ratio)
        size.cy = static_cast<LONG>((size.cx + ratio - 1) / ratio);
    if (ratio > 0 && size.cy > size.cx * ratio)
        size.cx = static_cast<LONG>((size.cy + ratio - 1) / ratio);
    return size;
}

bool FitsDeviceTexture(const DeviceHandle& device, SIZE size)
{
    const SIZE fitted = FitTextureSize(device, size.cx, size.cy);
    return fitted.cx == size.cx && fitted.cy == size.cy;
}

// Keeps only a pointer to the pixels, which must outlive the object. The stride is signed, so rows
// stored bottom up work with a negative one. m_row takes its size from m_sums and must stay
// declared after it.
CRowResampler::CRowResampler(const BYTE* firstRow, ptrdiff_t stride, int bytesPerPixel, SIZE from, SIZE to)
    : m_firstRow(firstRow),
      m_stride(stride),
      m_bytesPerPixel(bytesPerPixel),
      m_from(from),
      m_to(to),
      m_columns(static_cast<size_t>(to.cx)),
      m_sums(static_cast<size_t>(to.cx) * bytesPerPixel),
      m_row(m_sums.size())
{
    for (int x = 0; x < to.cx; ++x)
        m_columns[x] = {SourceStart(x, from.cx, to.cx), SourceEnd(x, from.cx, to.cx)};
}

// Starts from cleared sums each time, so rows may be asked for in any order.
const BYTE* CRowResampler::Row(int y)
{
    std::fill(m_sums.begin(), m_sums.end(), 0);
    const int top = SourceStart(y, m_from.cy, m_to.cy);
    const int bottom = SourceEnd(y, m_from.cy, m_to.cy);
    for (int sy = top; sy < bottom; ++sy) {
        const BYTE* source = m_firstRow + sy * m_stride;
        uint64_t* sum = m_sums.data();
        for (const auto& [first, end] : m_columns) {
            for (int sx = first; sx < end; ++sx)
                for (int b = 0; b < m_bytesPerPixel; ++b)
                    sum[b] += source[static_cast<size_t>(sx) * m_bytesPerPixel + b];
            sum += m_bytesPerPixel;
        }
    }
    for (int x = 0; x < m_to.cx; ++x) {
        // Never zero, since each range holds at least one column and one row.
        const uint64_t count = static_cast<uint64_t>(m_columns[x].second - m_columns[x].first) * (bottom - top);
        for (int b = 0; b < m_bytesPerPixel; ++b) {
            const size_t i = static_cast<size_t>(x) * m_bytesPerPixel + b;
            // Adding half the count rounds to nearest: bytes 1 and 2 give (3 + 1) / 2 = 2.
            m_row[i] = static_cast<BYTE>((m_sums[i] + count / 2) / count);
        }
    }
    return m_row.data();
}

}  // namespace dx
