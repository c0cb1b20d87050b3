/*
 * Fills, dilates, blurs, measures and rescales the pixel buffers of images. The channel filters
 * work through a small view that addresses one channel by step and stride, so the same loops serve
 * different interleaved formats, and a transposed view turns a row pass into a column pass. Views
 * borrow the image's buffer: they are made once it is allocated and must not be used after it is
 * reallocated. Area reduction sums source pixels with fixed-point weights, while general resizing
 * goes through WIC.
 */
#include "imaging/ImgPixelOps.h"

#include "foundation/ErrorGuard.h"
#include "imaging/WicFactory.h"
#include "imaging/WicSources.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include <algorithm>
#include <cmath>

namespace {

// One channel of a buffer: sample (x, y) is data[y * stride + x * step].
struct CChannelView
{
    // Borrowed from the image's m_bits and already offset to the channel, so At needs no channel
    // index.
    BYTE* data;
    int width;
    int height;
    ptrdiff_t step;  // bytes per pixel
    ptrdiff_t stride;

    // No bounds check: x and y must lie inside width and height. With step 4 and stride 40, sample
    // (2, 1) is data[48].
    BYTE& At(int x, int y) const { return data[y * stride + x * step]; }

    // Width and height exchanged, so a column pass reads like a row pass.
    CChannelView Transposed() const { return {data, height, width, stride, step}; }
};

// Tells whether the buffer holds at least m_h full rows. A negative height counts as zero, which
// keeps the cast from turning it into a huge row count.
bool HasPixels(const CImg& img)
{
    return img.m_bits.size() >= static_cast<size_t>(img.GetStride()) * static_cast<UINT32>(std::max(img.m_h, 0));
}

// Reads through the view never write; the const_cast only spares a second,
// read-only twin of the view.
CChannelView MakeChannelView(const CImg& img, int channel)
{
    const int channels = GetImgChannelCount(img.m_format);
    // AlphaChannel's -1 for a format without alpha ends here, before it can become a pointer
    // offset.
    if (channel < 0 || channel >= channels)
        ThrowError(IDS_INVALID_IMAGE_CHANNEL_INDEX);
    if (!HasPixels(img))
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    BYTE* data = const_cast<BYTE*>(img.m_bits.data()) + channel;
    return {data, img.m_w, img.m_h, channels, static_cast<ptrdiff_t>(img.GetStride())};
}

int AlphaChannel(ImgFormat format)
{
    switch (format) {
    case ImgFormat::RGBA32: return 3;
    case ImgFormat::CMYKA40: return 4;
    case ImgFormat::MONOCHROME: return 0;
    default: return -1;
    }
}

CChannelView MakeAlphaView(const CImg& img)
{
    return MakeChannelView(img, AlphaChannel(img.m_format));
}

// dest takes the format and size of source; its pixels are sized to match.
CChannelView PrepareAlphaDest(CImg& dest, const CImg& source)
{
    dest.m_format = source.m_format;
    dest.m_w = source.m_w;
    dest.m_h = source.m_h;
    // The buffer must be sized before the view is made, since the view keeps a raw pointer into
    // it.
    dest.AllocBits();
    return MakeAlphaView(dest);
}

// The maximum over the window offsets of src around (x, y); checked skips
// positions outside the image.
template <bool checked>
BYTE WindowMax(const CChannelView& src, int x, int y, const std::vector<POINT>& offsets)
{
    BYTE best = 0;
    for (const POINT& o : offsets) {
        const int sx = x + o.x;
        const int sy = y + o.y;
        // The unchecked version drops this test, so its callers must keep the whole window inside
        // the image.
        if (checked && (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height))
            continue;
        best = std::max(best, src.At(sx, sy));
    }
    return best;
}

template <bool checked>
void DilateRegion(const CChannelView& dst, const CChannelView& src, const RECT& region,
                  const std::vector<POINT>& offsets)
{
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x)
            dst.At(x, y) = WindowMax<checked>(src, x, y, offsets);
}

std::vector<POINT> DilateOffsets(int size, int radius)
{
    std::vector<POINT> offsets;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            // An odd size leaves out the two corners where dx equals dy: size 1 has radius 1 and 7
            // offsets, size 2 has radius 1 and all 9. Radius 0 keeps its single centre offset,
            // which makes the dilation a copy.
            const bool skippedCorner = size % 2 != 0 && dx == dy && (dx == -radius || dx == radius) && radius > 0;
            if (!skippedCorner)
                offsets.push_back({dx, dy});
        }
    }
    return offsets;
}

std::vector<BYTE> GaussianTaps(double sigma)
{
    // Written as a negation so that NaN is caught along with zero and below; a single tap makes
    // BlurRows return samples unchanged.
    if (!(sigma > 0))
        return {255};
    // One side of the symmetric kernel, centre first: sigma 1 gives two taps, 255 and 154.
    const int count = static_cast<int>(std::ceil(sigma)) + 1;
    std::vector<BYTE> taps(count);
    const double peak = 1.0;  // exp(0), the largest of the exponentials
    for (int k = 0; k < count; ++k)
        taps[k] = static_cast<BYTE>(std::exp(-double(k) * k / (2 * sigma * sigma)) * 255 / peak);
    return taps;
}

// One pass along the rows of src into dst (same size).
void BlurRows(const CChannelView& dst, const CChannelView& src, const std::vector<BYTE>& taps)
{
    const int reach = static_cast<int>(taps.size()) - 1;
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < src.width; ++x) {
            UINT32 sum = 0;
            UINT32 weight = 0;
            // Taps beyond the row ends are skipped, and dividing by the weight actually used keeps
            // the borders from darkening: a row starting 100, 200 with taps 255, 154 gives 56300 /
            // 409 = 137 at x = 0.
            for (int k = std::max(-reach, -x); k <= reach && x + k < src.width; ++k) {
                const BYTE tap = taps[std::abs(k)];
                sum += src.At(x + k, y) * tap;
                weight += tap;
            }
            dst.At(x, y) = static_cast<BYTE>(weight ? sum / weight : 0);
        }
    }
}

// The source pixels a destination span covers, with their weights in
// 1/256 pixel (the overlap of the pixel with the span).
struct CSpanPart
{
    int index;
    UINT32 weight;
};

std::vector<std::vector<CSpanPart>> AreaSpans(int sourceSize, int destSize)
{
    // Span length in 1/256 pixel, rounded down; destSize must not be zero. Reducing 3 pixels to 2
    // gives 384, so the first span takes pixel 0 with weight 256 and pixel 1 with 128, and the
    // second takes pixel 1 with 128 and pixel 2 with 256.
    const UINT32 step = static_cast<UINT32>(sourceSize) * 256 / static_cast<UINT32>(destSize);
    std::vector<std::vector<CSpanPart>> spans(destSize);
    for (int j = 0; j < destSize; ++j) {
        const UINT32 start = j * step;
        const UINT32 end = std::min((j + 1) * step, static_cast<UINT32>(sourceSize) * 256);
        for (UINT32 p = start / 256; p * 256 < end; ++p) {
            const UINT32 weight = std::min(end, (p + 1) * 256) - std::max(start, p * 256);
            spans[j].push_back({static_cast<int>(p), weight});
        }
    }
    return spans;
}

}  // namespace

void CImg::FillPixel(const BYTE* pixel, int channels)
{
    // The channel count is compared before allocation, so a mismatch leaves the buffer as it was.
    // The caller's pixel must hold that many bytes.
    const int own = GetImgChannelCount(m_format);
    if (own != channels)
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    AllocBits();
    const UINT32 stride = GetStride();
    for (int y = 0; y < m_h; ++y) {
        BYTE* out = m_bits.data() + static_cast<size_t>(stride) * y;
        for (int x = 0; x < m_w; ++x, out += channels)
            std::copy(pixel, pixel + channels, out);
    }
}

void CImg::FillColor(UINT32 color, BYTE alpha)
{
    // The lowest byte goes first, as red does in a COLORREF: 0x112233 is stored as 0x33, 0x22,
    // 0x11. RGB24 takes just these three and ignores alpha.
    const BYTE pixel[4] = {static_cast<BYTE>(color), static_cast<BYTE>(color >> 8), static_cast<BYTE>(color >> 16),
                           alpha};
    if (m_format == ImgFormat::RGBA32)
        FillPixel(pixel, 4);
    else if (m_format == ImgFormat::RGB24)
        FillPixel(pixel, 3);
    else
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
}

void CImg::FillChannel(int channel, BYTE value)
{
    // The code is range-checked before the channel count is asked for; Binary and unknown formats
    // get zero channels, so any index is refused.
    const int code = static_cast<int>(m_format);
    const int channels = code >= 0 && code < kImgFormatCount && m_format != ImgFormat::BINARY
                             ? GetImgChannelCount(m_format)
                             : 0;
    if (channel < 0 || channel >= channels)
        throw my::CException(IDS_FAILED_SET_COLOR_CHANNEL, E_INVALIDARG);
    const UINT32 stride = GetStride();
    // Only the rows that exist: an image without pixels stays without.
    const size_t rows = stride ? std::min<size_t>(std::max(m_h, 0), m_bits.size() / stride) : 0;
    for (size_t y = 0; y < rows; ++y) {
        BYTE* out = m_bits.data() + stride * y + channel;
        for (int x = 0; x < m_w; ++x, out += channels)
            *out = value;
    }
}

void CImg::DilateChannel(const CImg& source, int destChannel, int sourceChannel, int size)
{
    const int sourceChannels = GetImgChannelCount(source.m_format);
    const int destChannels = GetImgChannelCount(m_format);
    if (sourceChannel < 0 || sourceChannel >= sourceChannels || destChannel < 0 || destChannel >= destChannels ||
        source.m_w != m_w || source.m_h != m_h || m_w <= 0 || m_h <= 0)
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    // Each buffer is addressed with its own layout, so a destination of
    // another format is never written past its rows.
    const CChannelView src = MakeChannelView(source, sourceChannel);
    const CChannelView dst = MakeChannelView(*this, destChannel);
    // Sizes 1 and 2 give radius 1, sizes 3 and 4 give 2, zero and below give 0.
    const int r = std::max(size + 1, 0) / 2;
    const std::vector<POINT> offsets = DilateOffsets(size, r);
    if (r == 0) {
        DilateRegion<false>(dst, src, {0, 0, m_w, m_h}, offsets);
    } else if (m_w < 2 * r || m_h < 2 * r) {
        // Too small for separate border bands, which could overlap or reach outside the image, so
        // the whole area takes the checked path.
        DilateRegion<true>(dst, src, {0, 0, m_w, m_h}, offsets);
    } else {
        // The top, right, bottom and left bands meet without overlapping and leave an interior
        // where the full window fits, so it can go unchecked. For 10 x 8 with radius 2 they cover
        // 20 + 8 + 20 + 8 pixels and the interior the remaining 24.
        const RECT bands[] = {
            {0, 0, m_w, r}, {m_w - r, r, m_w, m_h - r}, {0, m_h - r, m_w, m_h}, {0, r, r, m_h - r}};
        for (const RECT& band : bands)
            DilateRegion<true>(dst, src, band, offsets);
        DilateRegion<false>(dst, src, {r, r, m_w - r, m_h - r}, offsets);
    }
}

WICRect CImg::GetOpaqueBounds() const
{
    int alpha = 0;
    if (m_format == ImgFormat::RGBA32)
        alpha = 3;
    else if (m_format == ImgFormat::CMYKA40)
        alpha = 4;
    else
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    const CChannelView view = MakeChannelView(*this, alpha);
    auto rowHasAlpha = [&](int y) {
        for (int x = 0; x < m_w; ++x)
            if (view.At(x, y))
                return true;
        return false;
    };
    auto columnHasAlpha = [&](int x) {
        for (int y = 0; y < m_h; ++y)
            if (view.At(x, y))
                return true;
        return false;
    };
    WICRect bounds = {};
    // Any nonzero alpha counts. Scanning from the bottom settles whether such a row exists: in a
    // fully transparent image bottom reaches -1 and Y and Height stay 0, otherwise the unbounded
    // search from the top is sure to stop.
    int bottom = m_h - 1;
    while (bottom >= 0 && !rowHasAlpha(bottom))
        --bottom;
    if (bottom >= 0) {
        int top = 0;
        while (!rowHasAlpha(top))
            ++top;
        bounds.Y = top;
        bounds.Height = bottom + 1 - top;
    }
    // Columns follow the same pattern; alpha only in columns 3 to 5 gives X = 3 and Width = 5 + 1
    // - 3 = 3.
    int right = m_w - 1;
    while (right >= 0 && !columnHasAlpha(right))
        --right;
    if (right >= 0) {
        int left = 0;
        while (!columnHasAlpha(left))
            ++left;
        bounds.X = left;
        bounds.Width = right + 1 - left;
    }
    return bounds;
}

void MaxFilterChannel(CImg& dest, const CImg& source, int size)
{
    // The source view is made first, so a format without alpha throws before dest is changed.
    // Output is written while source is still being read, so the two must be different images.
    const CChannelView src = MakeAlphaView(source);
    const CChannelView dst = PrepareAlphaDest(dest, source);
    // Size 4 reaches 1 pixel before and 2 after; size 1 or less gives a one-pixel window, a copy.
    const int lo = size > 1 ? (size - 1) / 2 : 0;
    const int hi = size > 1 ? (size - 1) - lo : 0;
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < src.width; ++x) {
            BYTE best = 0;
            for (int sy = std::max(0, y - lo); sy <= std::min(src.height - 1, y + hi); ++sy)
                for (int sx = std::max(0, x - lo); sx <= std::min(src.width - 1, x + hi); ++sx)
                    best = std::max(best, src.At(sx, sy));
            dst.At(x, y) = best;
        }
    }
}

void GaussianBlurChannel(CImg& dest, const CImg& source, double sigma)
{
    const CChannelView src = MakeAlphaView(source);
    const std::vector<BYTE> taps = GaussianTaps(sigma);
    // Holds the result of the horizontal pass in a single channel; source's alpha has been read
    // completely before dest is prepared.
    CImg temp(ImgFormat::MONOCHROME, source.m_w, source.m_h);
    temp.AllocBits();
    const CChannelView across = MakeChannelView(temp, 0);
    BlurRows(across, src, taps);
    const CChannelView dst = PrepareAlphaDest(dest, source);
    // Transposing makes BlurRows walk columns; both views must be transposed together so their
    // sizes still match.
    BlurRows(dst.Transposed(), across.Transposed(), taps);
}

void ShrinkImgByArea(CImg& dest, const CImg& source, int width, int height)
{
    const int channels = GetImgChannelCount(source.m_format);
    if (!HasPixels(source) || width < 0 || height < 0)
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    dest.m_format = source.m_format;
    dest.m_w = width;
    dest.m_h = height;
    // Cleared up front so the early return for an empty size leaves no stale resolution or colour
    // context.
    dest.m_dpiX = 0;
    dest.m_dpiY = 0;
    dest.m_cc.reset();
    dest.AllocBits();
    if (width == 0 || height == 0 || source.m_w <= 0 || source.m_h <= 0)
        return;
    const auto columns = AreaSpans(source.m_w, width);
    const auto rows = AreaSpans(source.m_h, height);
    // The total weight a destination pixel collects, in 1/256 pixel: 4 x 4 to 2 x 2 gives 16 * 256
    // / 4 = 1024, matching four source pixels of 256 each.
    const UINT64 norm = static_cast<UINT64>(double(source.m_w) * source.m_h * 256 / width / height);
    const UINT32 sourceStride = source.GetStride();
    const UINT32 destStride = dest.GetStride();
    std::vector<UINT64> sums(channels);
    for (int i = 0; i < height; ++i) {
        BYTE* out = dest.m_bits.data() + static_cast<size_t>(destStride) * i;
        for (int j = 0; j < width; ++j, out += channels) {
            std::fill(sums.begin(), sums.end(), 0);
            for (const CSpanPart& row : rows[i]) {
                const BYTE* line = source.m_bits.data() + static_cast<size_t>(sourceStride) * row.index;
                for (const CSpanPart& column : columns[j]) {
                    const BYTE* in = line + static_cast<size_t>(column.index) * channels;
                    // At most 256 * 256, so its product with a sample of 255 still fits 32 bits.
                    const UINT32 weight = row.weight * column.weight;
                    for (int c = 0; c < channels; ++c)
                        sums[c] += in[c] * weight / 256;
                }
            }
            // The norm is rounded down, so the quotient is capped at 255; a norm of zero yields 0
            // instead of a division by zero.
            for (int c = 0; c < channels; ++c)
                out[c] = static_cast<BYTE>(std::min<UINT64>(255, norm ? sums[c] / norm : 0));
        }
    }
    dest.m_dpiX = width * source.m_dpiX / source.m_w;
    dest.m_dpiY = height * source.m_dpiY / source.m_h;
    dest.m_cc = source.m_cc;
}

void ResizeImg(CImg& dest, const CImg& source, int width, int height, WICBitmapInterpolationMode mode)
{
    wic::CImgSource wrapped(source);
    {
        // The inner block releases the scaler while wrapped, the source it was given, is still
        // alive.
        ATL::CComPtr<IWICBitmapSource> scaler;
        IWICBitmapSource* next = wic::Scale(&wrapped, static_cast<UINT>(std::max(width, 0)),
                                            static_cast<UINT>(std::max(height, 0)), mode, scaler);
        dest.m_format = source.m_format;
        dest.ReadSource(next, WICBitmapTransformRotate0, nullptr);
    }
    // Set after ReadSource so that these values stand; a zero source size gives 0 instead of a
    // division. Halving the width at 300 dpi gives 150.
    dest.m_dpiX = source.m_w ? width * source.m_dpiX / source.m_w : 0;
    dest.m_dpiY = source.m_h ? height * source.m_dpiY / source.m_h : 0;
    dest.m_cc = source.m_cc ? source.m_cc->Clone() : nullptr;
}
