#include "imaging/SoftMask.h"

#include "foundation/ErrorGuard.h"
#include "imaging/Img.h"
#include "resources/strings/foundation.h"

#include <algorithm>
#include <cmath>

namespace {

BYTE EdgeAlpha(float d, float k)
{
    const float value = 255.0f / (1.0f + std::exp(k * d)) + 0.5f;
    // NaN, from a shape of size 0, counts as outside.
    return value >= 0 ? static_cast<BYTE>(std::min(value, 255.0f)) : 0;
}

// The alpha bytes of an RGBA32 buffer, addressed by pixel.
class CAlphaPlane
{
public:
    explicit CAlphaPlane(CImg& img) : m_img(img), m_stride(img.GetStride())
    {
        const size_t needed = static_cast<size_t>(m_stride) * static_cast<UINT32>(std::max(img.m_h, 0));
        if (img.m_format != ImgFormat::RGBA32 || img.IsEmpty() || img.m_w < 0 || img.m_h < 0 ||
            img.m_bits.size() < needed)
            ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    }

    void Set(int x, int y, BYTE alpha) { m_img.m_bits[static_cast<size_t>(m_stride) * y + 4 * x + 3] = alpha; }

    // The same value at the four positions mirrored about the centre.
    void SetMirrored(int x, int y, BYTE alpha)
    {
        Set(x, y, alpha);
        Set(m_img.m_w - 1 - x, y, alpha);
        Set(x, m_img.m_h - 1 - y, alpha);
        Set(m_img.m_w - 1 - x, m_img.m_h - 1 - y, alpha);
    }

    int Width() const { return m_img.m_w; }
    int Height() const { return m_img.m_h; }
    float CenterX() const { return (m_img.m_w - 1) * 0.5f; }
    float CenterY() const { return (m_img.m_h - 1) * 0.5f; }

private:
    CImg& m_img;
    UINT32 m_stride;
};

// Band width of a side: the pixels from the border to n inside the edge,
// kept inside the image.
int BandWidth(float center, float half, UINT32 n, int size)
{
    const int band = static_cast<int>(std::ceil(center - half + n));
    return std::clamp(band, 0, size);
}

// Writes the mask of a round shape outside its untouched core square;
// distance gives the signed distance of the offset (dx, dy) from the centre.
template <class TDistance>
void DrawRoundMask(CAlphaPlane& plane, float a, float b, float k, TDistance distance)
{
    const UINT32 n = GetSoftMaskFalloff(k);
    const float cx = plane.CenterX();
    const float cy = plane.CenterY();
    const float p = (a - n) / 1.4142f;
    const float q = (b - n) / 1.4142f;
    const int left = static_cast<int>(std::ceil(cx - p));
    const int top = static_cast<int>(std::ceil(cy - q));
    const int right = static_cast<int>(std::floor(cx + p));
    const int bottom = static_cast<int>(std::floor(cy + q));
    for (int i = 0; i < (plane.Height() + 1) / 2; ++i) {
        for (int j = 0; j < (plane.Width() + 1) / 2; ++j) {
            if (left <= j && j < right && top <= i && i < bottom)
                continue;
            plane.SetMirrored(j, i, EdgeAlpha(distance(cx - j, cy - i), k));
        }
    }
}

}  // namespace

UINT32 GetSoftMaskFalloff(float k)
{
    if (!(k > 0))
        ThrowInternalError(L"GetSoftMaskFalloff\nsteepness is not above 0");
    UINT32 n = 1;
    while (EdgeAlpha(-static_cast<float>(n), k) != 255)
        ++n;
    return n;
}

void CImg::DrawSoftRectMask(float a, float b, float k)
{
    CAlphaPlane plane(*this);
    const UINT32 n = GetSoftMaskFalloff(k);
    const float cx = plane.CenterX();
    const float cy = plane.CenterY();
    const int c = BandWidth(cx, a, n, m_w);
    const int r = BandWidth(cy, b, n, m_h);
    for (int i = 0; i < r; ++i) {
        const BYTE alpha = EdgeAlpha(std::abs(i - cy) - b, k);
        for (int j = c; j < m_w - c; ++j) {
            plane.Set(j, i, alpha);
            plane.Set(j, m_h - 1 - i, alpha);
        }
    }
    for (int j = 0; j < c; ++j) {
        const BYTE alpha = EdgeAlpha(std::abs(j - cx) - a, k);
        for (int i = r; i < m_h - r; ++i) {
            plane.Set(j, i, alpha);
            plane.Set(m_w - 1 - j, i, alpha);
        }
    }
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j)
            plane.SetMirrored(j, i, EdgeAlpha(std::max(std::abs(j - cx) - a, std::abs(i - cy) - b), k));
}

void CImg::DrawSoftEllipseMask(float a, float b, float k)
{
    CAlphaPlane plane(*this);
    DrawRoundMask(plane, a, b, k, [a, b](float dx, float dy) {
        if (dx == 0 && dy == 0)
            return -std::min(a, b);  // the centre: the ray has no direction
        // s carries the point along its ray onto the ellipse.
        const float s = std::sqrt(1.0f / ((dy / b) * (dy / b) + (dx / a) * (dx / a)));
        const double ex = dx * s - dx;
        const double ey = dy * s - dy;
        const float distance = static_cast<float>(std::sqrt(ex * ex + ey * ey));
        return s > 1 ? -distance : distance;
    });
}

void CImg::DrawSoftCircleMask(float a, float k)
{
    CAlphaPlane plane(*this);
    DrawRoundMask(plane, a, a, k, [a](float dx, float dy) {
        return static_cast<float>(std::sqrt(double(dx) * dx + double(dy) * dy)) - a;
    });
}
