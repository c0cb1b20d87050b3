/*
 * Scales and turns images and builds animation frames on a canvas. ComposeFrame picks the canvas
 * to start from, applies the previous frame's disposal, resizes the new frame if needed and lays
 * it on with Overlay, which clips it and blends pixel by pixel. Transform instead chains WIC
 * sources over the image and lets ReadSource pull the result through them. Formats are checked
 * before pixels are touched, and mismatches throw.
 */
#include "imaging/ImgCompose.h"

#include "foundation/ErrorGuard.h"
#include "imaging/ImgPixelOps.h"
#include "imaging/OrientedRows.h"
#include "imaging/WicFactory.h"
#include "imaging/WicSources.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include <algorithm>
#include <cstring>

namespace {

int ColorGroup(ImgFormat format)
{
    switch (format) {
    case ImgFormat::RGBA32:
    case ImgFormat::RGB24: return 0;
    case ImgFormat::CMYKA40:
    case ImgFormat::CMYK32: return 1;
    case ImgFormat::MONOCHROME:
    case ImgFormat::BINARY: return 2;
    default: ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    }
}

// How Overlay reads one format: colour bytes, then the alpha byte if any.
struct CPixelLayout
{
    // Also the offset of the alpha byte in formats that have one, since alpha follows the colours.
    int colors;
    int alpha;  // -1: none
    int size;
};

CPixelLayout OverlayLayout(ImgFormat format)
{
    switch (format) {
    case ImgFormat::RGBA32: return {3, 3, 4};
    case ImgFormat::RGB24: return {3, -1, 3};
    case ImgFormat::CMYKA40: return {4, 4, 5};
    case ImgFormat::CMYK32: return {4, -1, 4};
    case ImgFormat::MONOCHROME: return {1, -1, 1};
    default: ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    }
}

// Both layouts must have the same number of colour bytes, which Overlay ensures through
// ColorGroup. A source without alpha counts as opaque, and a fully transparent pixel leaves the
// canvas as it was.
void BlendPixel(BYTE* out, const CPixelLayout& to, const BYTE* in, const CPixelLayout& from)
{
    if (from.alpha < 0) {
        std::memcpy(out, in, from.colors);
        if (to.alpha >= 0)
            out[to.alpha] = 255;
        return;
    }
    const UINT a = in[from.alpha];
    if (a == 0)
        return;
    if (a == 255) {
        std::memcpy(out, in, from.colors);
        if (to.alpha >= 0)
            out[to.alpha] = 255;
        return;
    }
    if (to.alpha < 0) {
        // Over an opaque canvas this is a plain weighted mean: 200 over 100 at alpha 128 gives
        // (100 * 127 + 200 * 128) / 255 = 150.
        for (int c = 0; c < from.colors; ++c)
            out[c] = static_cast<BYTE>((out[c] * (255 - a) + in[c] * a) / 255);
        return;
    }
    // d is what remains of the canvas's alpha under the new pixel, and e the combined alpha that
    // the colours are divided by. With both alphas 128, d = 64 and e = 192, so 200 over 100 gives
    // (25600 + 6400) / 192 = 166. As a is at least 1 here, e is never 0.
    const UINT d = ((256 - a) * out[to.alpha]) >> 8;
    const UINT e = std::min(a + d, 255u);
    for (int c = 0; c < from.colors; ++c)
        out[c] = static_cast<BYTE>((in[c] * a + out[c] * d) / e);
    out[to.alpha] = static_cast<BYTE>(e);
}

}  // namespace

void CImg::Transform(CImg& dest, const CImg& source, int width, int height, WICBitmapInterpolationMode mode,
                     WICBitmapTransformOptions options)
{
    const bool quarter = IsQuarterTurn(options);
    // The size and resolution of the source as they will be after the turn, so they can be
    // compared with width and height, which are given turned.
    const int turnedWidth = quarter ? source.m_h : source.m_w;
    const int turnedHeight = quarter ? source.m_w : source.m_h;
    const double dpiX = quarter ? source.m_dpiY : source.m_dpiX;
    const double dpiY = quarter ? source.m_dpiX : source.m_dpiY;
    const UINT w = static_cast<UINT>(std::max(width, 0));
    const UINT h = static_cast<UINT>(std::max(height, 0));
    // Lives on the stack and must outlast the sources built over it; the inner block releases
    // those first.
    wic::CImgSource wrapped(source);
    {
        ATL::CComPtr<IWICBitmapSource> first, second;
        IWICBitmapSource* next = &wrapped;
        WICBitmapTransformOptions copyOptions = WICBitmapTransformRotate0;
        // The scaler runs before the turn, so its target is given unturned: 4000 x 3000 turned a
        // quarter into 300 x 400 is scaled to 400 x 300, then turned by the copy.
        if (width < turnedWidth) {
            // Reducing first keeps the turn's work small; the copy turns the
            // scaler's rows as they come, where a flip/rotator would have the
            // scaler make its columns again for every band.
            next = wic::Scale(next, quarter ? h : w, quarter ? w : h, mode, first);
            copyOptions = options;
        } else {
            next = wic::FlipRotate(next, options, first);
            next = wic::Scale(next, w, h, mode, second);
        }
        // Set before the read, because ReadSource converts into the format the destination already
        // has.
        dest.m_format = source.m_format;
        dest.ReadSource(next, copyOptions, nullptr);
    }
    // Scales the resolution with the pixels so the printed size stays the same: 1000 pixels at 300
    // dpi reduced to 500 give 150 dpi.
    dest.m_dpiX = turnedWidth ? width * dpiX / turnedWidth : 0;
    dest.m_dpiY = turnedHeight ? height * dpiY / turnedHeight : 0;
    dest.m_cc = source.m_cc ? source.m_cc->Clone() : nullptr;
}

bool CImg::ComposeFrame(const CComposeArgs& args)
{
    const CImg& frame = *args.frame;
    if (frame.m_format != m_format)
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    if (m_w < 1 || m_h < 1)
        throw my::CException(IDS_INVALID_IMAGE_SIZE, IntToWString(m_w), IntToWString(m_h));
    const RECT& rect = args.frameRect;
    const CImg* start = args.previous;
    switch (args.previousDisposal) {
    case DISPOSAL_PREVIOUS:
        // Undoes the previous frame by starting from the canvas as it was before that frame. A
        // null pointer here means a blank canvas.
        start = args.beforePrevious;
        break;
    case DISPOSAL_NON_COMPOSE:
        // A frame covering the whole canvas needs no composing; the caller uses the frame itself,
        // and this image's pixels are not touched.
        if (rect.left == 0 && rect.top == 0 && rect.right == m_w && rect.bottom == m_h)
            return false;
        start = nullptr;
        break;
    default:
        break;
    }
    if (start) {
        CopyPixelsFrom(*start);
    } else {
        // AllocBits keeps existing bytes, so without the clear, pixels from an earlier use of this
        // canvas would show through.
        m_bits.clear();
        AllocBits();
    }
    // Runs after the copy above, since it erases the previous frame's rectangle from a canvas that
    // still shows it.
    if (args.previousDisposal == DISPOSAL_BACKGROUND)
        FillRect(args.previousRect, args.background);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const CImg* drawn = &frame;
    CImg scaled(frame.m_format, 0, 0);
    if (frame.m_w != width || frame.m_h != height) {
        ResizeImg(scaled, frame, width, height, args.mode);
        drawn = &scaled;
    }
    // Zeroing the area first makes the blend a replacement: with canvas alpha 0, d is 0 and e
    // equals a, so the frame's colours and alpha go in unchanged, and its transparent pixels stay
    // clear.
    if (args.replace)
        FillRect(rect, 0);
    Overlay(*drawn, rect.left, rect.top);
    return true;
}

void CImg::Overlay(const CImg& image, int x, int y)
{
    if (ColorGroup(image.m_format) != ColorGroup(m_format))
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    const CPixelLayout from = OverlayLayout(image.m_format);
    const CPixelLayout to = OverlayLayout(m_format);
    if (from.alpha < 0 && to.alpha < 0 && image.m_format != m_format)
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    // Positions left of or above the canvas clip the image.
    const int fromX = std::max(0, -x);
    const int fromY = std::max(0, -y);
    const int width = std::min(m_w - x, image.m_w) - fromX;
    const int height = std::min(m_h - y, image.m_h) - fromY;
    if (image.IsEmpty() || IsEmpty() || width <= 0 || height <= 0)
        return;
    const size_t imageStride = image.GetStride();
    const size_t canvasStride = GetStride();
    // Both buffers must hold all their rows before pointers are formed; an image whose pixels were
    // never allocated ends here.
    if (image.m_bits.size() < imageStride * image.m_h || m_bits.size() < canvasStride * m_h)
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    for (int row = 0; row < height; ++row) {
        const BYTE* in = image.m_bits.data() + imageStride * (fromY + row) + static_cast<size_t>(fromX) * from.size;
        BYTE* out = m_bits.data() + canvasStride * (y + fromY + row) + static_cast<size_t>(x + fromX) * to.size;
        for (int column = 0; column < width; ++column, in += from.size, out += to.size)
            BlendPixel(out, to, in, from);
    }
}

void CImg::CopyPixelsFrom(const CImg& other)
{
    if (other.m_format != m_format)
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    if (other.m_w != m_w || other.m_h != m_h)
        throw my::CException(IDS_INVALID_IMAGE_SIZE, IntToWString(m_w), IntToWString(m_h));
    m_bits = other.m_bits;
    // Brings the buffer to full size with zero bytes if the other image held fewer.
    AllocBits();
}

// Overwrites pixels, alpha included, without blending. The colour's lowest byte lands first in
// memory, so 0xFF112233 stores B 33, G 22, R 11, A FF. Parts outside the canvas are clipped.
void CImg::FillRect(const RECT& rect, UINT32 color)
{
    if (m_format != ImgFormat::RGBA32)
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    if (rect.right < 1 || rect.bottom < 1)
        return;
    const int left = std::max<int>(rect.left, 0);
    const int top = std::max<int>(rect.top, 0);
    const int right = std::min<int>(rect.right, m_w);
    const int bottom = std::min<int>(rect.bottom, m_h);
    if (left >= right || top >= bottom)
        return;
    AllocBits();
    const UINT32 stride = GetStride();
    for (int y = top; y < bottom; ++y) {
        BYTE* out = m_bits.data() + static_cast<size_t>(stride) * y + static_cast<size_t>(left) * 4;
        for (int x = left; x < right; ++x, out += 4)
            std::memcpy(out, &color, 4);
    }
}

bool CImg::HasTransparency() const
{
    int alpha = 0;
    int size = 0;
    if (m_format == ImgFormat::RGBA32) {
        alpha = 3;
        size = 4;
    } else if (m_format == ImgFormat::CMYKA40) {
        alpha = 4;
        size = 5;
    } else {
        return false;
    }
    const UINT32 stride = GetStride();
    // Only rows present in the buffer are scanned, so an image without pixels reports no
    // transparency.
    const size_t rows = stride ? std::min<size_t>(std::max(m_h, 0), m_bits.size() / stride) : 0;
    for (size_t y = 0; y < rows; ++y) {
        const BYTE* pixel = m_bits.data() + stride * y + alpha;
        for (int x = 0; x < m_w; ++x, pixel += size)
            if (*pixel < 255)
                return true;
    }
    return false;
}
