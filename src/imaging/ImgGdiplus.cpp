/*
 * Lets GDI+ draw from CImg buffers and loads GDI+ images from streams, files and resources.
 * CreateGdiplusBitmap lays a bitmap over the image's pixels without copying them, and the brushes
 * and drawing functions build on it. The drawing variants work out a rectangle or a Graphics and
 * end in DrawImg, which makes a bitmap for the one call. The file and resource loaders first
 * obtain a stream, then leave the decoding to LoadGdiplusImage.
 */
#include "imaging/ImgGdiplus.h"

#include "atl/AtlComPtr.h"
#include "foundation/ErrorGuard.h"
#include "imaging/ImageStream.h"
#include "resources/strings/foundation.h"

#include <limits>
#include <vector>

using namespace Gdiplus;

namespace {

Gdiplus::PixelFormat GdiplusFormatOf(ImgFormat format)
{
    switch (format) {
    case ImgFormat::RGBA32: return PixelFormat32bppARGB;
    case ImgFormat::RGB24: return PixelFormat24bppRGB;
    case ImgFormat::MONOCHROME: return PixelFormat8bppIndexed;
    case ImgFormat::BINARY: return PixelFormat1bppIndexed;
    default: ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    }
}

// The palette an indexed buffer is drawn with: a grey ramp for Monochrome,
// black and white for Binary.
void SetImgPalette(Bitmap& bitmap, ImgFormat format)
{
    const UINT count = format == ImgFormat::MONOCHROME ? 256 : 2;
    // ColorPalette already declares one entry, so only count - 1 more are added.
    std::vector<BYTE> block(sizeof(ColorPalette) + sizeof(ARGB) * (count - 1));
    auto* palette = reinterpret_cast<ColorPalette*>(block.data());
    palette->Flags = 0;
    palette->Count = count;
    // Entries are opaque ARGB. In the ramp the factor 0x010101 repeats the index in red, green and
    // blue: 128 gives 0xFF808080.
    for (UINT i = 0; i < count; ++i)
        palette->Entries[i] = count == 2 ? (i ? 0xFFFFFFFF : 0xFF000000) : 0xFF000000 + i * 0x010101;
    bitmap.SetPalette(palette);
}

// An identity matrix except for the alpha scale: at opacity 0.5 an alpha of 200 becomes 100 and
// the colours stay.
ColorMatrix OpacityMatrix(float opacity)
{
    ColorMatrix matrix = {};
    for (int i = 0; i < 5; ++i)
        matrix.m[i][i] = 1;
    matrix.m[3][3] = opacity;
    return matrix;
}

}  // namespace

std::shared_ptr<Bitmap> CreateGdiplusBitmap(CImg& image)
{
    // Comes before the check for emptiness, so an unsupported format throws even when the image
    // has no pixels.
    const PixelFormat format = GdiplusFormatOf(image.m_format);
    // A buffer without its pixels has nothing GDI+ could safely address.
    if (image.IsEmpty() || image.m_bits.size() < static_cast<size_t>(image.GetStride()) * image.m_h)
        return nullptr;
    auto bitmap = std::make_shared<Bitmap>(image.m_w, image.m_h, static_cast<INT>(image.GetStride()), format,
                                           image.m_bits.data());
    // The indexed formats store palette positions, not colours, so they need a palette before they
    // are drawn.
    if (format & PixelFormatIndexed)
        SetImgPalette(*bitmap, image.m_format);
    return bitmap;
}

std::shared_ptr<TextureBrush> CreateTextureBrush(CImg& image, WrapMode wrap, float opacity)
{
    ImageAttributes attributes;
    const ColorMatrix matrix = OpacityMatrix(opacity);
    attributes.SetColorMatrix(&matrix);
    const std::shared_ptr<Bitmap> bitmap = CreateGdiplusBitmap(image);
    auto brush = std::make_shared<TextureBrush>(bitmap.get(), Rect(0, 0, image.m_w, image.m_h), &attributes);
    // The constructor that accepts attributes has no wrap parameter, so the mode is set
    // afterwards.
    brush->SetWrapMode(wrap);
    return brush;
}

std::shared_ptr<TextureBrush> CreateTextureBrush(CImg& image, WrapMode wrap)
{
    const std::shared_ptr<Bitmap> bitmap = CreateGdiplusBitmap(image);
    return std::make_shared<TextureBrush>(bitmap.get(), wrap);
}

std::shared_ptr<ImageAttributes> CreateOpacityAttributes(float opacity)
{
    if (opacity >= 1)
        return nullptr;
    auto attributes = std::make_shared<ImageAttributes>();
    const ColorMatrix matrix = OpacityMatrix(opacity);
    // A failure gives null as well, and DrawImg then draws the image with its own alpha.
    if (attributes->SetColorMatrix(&matrix) != Ok)
        return nullptr;
    return attributes;
}

void DrawImg(Graphics& graphics, const CImg& image, int x, int y, int width, int height, float opacity)
{
    if (opacity <= 0)
        return;
    // The bitmap is only read from here, so the buffer is not changed.
    const std::shared_ptr<Bitmap> bitmap = CreateGdiplusBitmap(const_cast<CImg&>(image));
    if (!bitmap)
        return;
    const std::shared_ptr<ImageAttributes> attributes = CreateOpacityAttributes(opacity);
    if (attributes) {
        // The overload with attributes also wants the source rectangle; the whole image is given,
        // in pixels.
        graphics.DrawImage(bitmap.get(), Rect(x, y, width, height), 0, 0, image.m_w, image.m_h, UnitPixel,
                           attributes.get());
    } else {
        graphics.DrawImage(bitmap.get(), x, y, width, height);
    }
}

void DrawImgAlpha(Graphics& graphics, const CImg& image, const RECT& rect, float opacity)
{
    // Turns edges into a size: left 10, top 20, right 110, bottom 70 draws 100 x 50 at (10, 20).
    DrawImg(graphics, image, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, opacity);
}

void DrawImgAt(Graphics& graphics, const CImg& image, int x, int y, float opacity)
{
    DrawImg(graphics, image, x, y, image.m_w, image.m_h, opacity);
}

void DrawImgToDC(HDC dc, const CImg& image, int x, int y, int width, int height, float opacity,
                 InterpolationMode mode)
{
    Graphics graphics(dc);
    // The mode belongs to this temporary Graphics, so it must be set before drawing and is gone
    // after the call.
    graphics.SetInterpolationMode(mode);
    DrawImg(graphics, image, x, y, width, height, opacity);
}

void DrawImgToDCAt(HDC dc, const CImg& image, int x, int y, float opacity, InterpolationMode mode)
{
    DrawImgToDC(dc, image, x, y, image.m_w, image.m_h, opacity, mode);
}

HRESULT LoadGdiplusImage(std::shared_ptr<Image>& image, IStream* stream)
{
    Image* loaded = new Image(stream);
    // GDI+ classes have their own operator new, which returns null instead of throwing. The
    // caller's image is unchanged in that case.
    if (!loaded)
        return E_FAIL;
    image.reset(loaded);
    // The constructor reports failure only through the status, so it is queried once the object
    // exists.
    return image->GetLastStatus() == Ok ? S_OK : E_NOTIMPL;
}

HRESULT LoadGdiplusImageFromFile(std::shared_ptr<Image>& image, const std::wstring& path)
{
    ATL::CComPtr<IStream> stream;
    const HRESULT hr = ReadFileToMemoryStream(stream, path, std::numeric_limits<ULONGLONG>::max());
    // When the stream cannot be made, image keeps what it held before.
    return FAILED(hr) ? hr : LoadGdiplusImage(image, stream);
}

HRESULT LoadGdiplusImageFromResource(std::shared_ptr<Image>& image, LPCWSTR name, LPCWSTR type)
{
    ATL::CComPtr<IStream> stream;
    const HRESULT hr = CreateResourceStream(stream, name, type);
    return FAILED(hr) ? hr : LoadGdiplusImage(image, stream);
}
