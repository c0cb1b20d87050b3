/*
 * Draws through GDI+ onto CImg buffers and checks the bytes that come out. The usual path is to
 * allocate a canvas, wrap it with CreateGdiplusBitmap, draw through a Graphics on that bitmap,
 * then read the canvas back with PixelAt. The bitmap works on the canvas's own memory, so the
 * canvas is declared first and outlives it. Drawing has to be finished, by a flush or by
 * destroying the Graphics, before the pixels are read. The last test instead loads GDI+ images
 * from a stream, a file and a resource.
 */
#include "ImagingTestUtil.h"
#include "resources/strings/foundation.h"

#include "support/DataPath.h"
#include "imaging/ImgGdiplus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using fvt_test::ThrownId;
using fvt_test::PixelAt;

namespace {

// The tests expect untouched pixels to read as 0, so they rely on the buffer starting out fully
// transparent.
CImg Canvas(int width, int height)
{
    CImg img(ImgFormat::RGBA32, width, height);
    img.AllocBits();
    return img;
}

// Compares the four bytes one by one, because a difference of one in alpha would be huge in the
// whole number. With a tolerance of 2, 0x7FFF0000 passes for 0x80FF0000.
void ExpectNear(uint32_t actual, uint32_t expected, int tolerance, const char* what)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = (actual >> shift) & 0xFF;
        const int e = (expected >> shift) & 0xFF;
        EXPECT_LE(std::abs(a - e), tolerance) << what << ": 0x" << std::hex << actual << " vs 0x" << expected;
    }
}

TEST(ImgGdiplus, ABitmapSharesTheBuffersPixels)
{
    CImg canvas = Canvas(4, 3);
    const auto bitmap = CreateGdiplusBitmap(canvas);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetWidth(), 4u);
    EXPECT_EQ(bitmap->GetHeight(), 3u);
    {
        // The inner scope destroys the Graphics before the canvas is read, which completes any
        // pending drawing.
        Gdiplus::Graphics graphics(bitmap.get());
        Gdiplus::SolidBrush brush(Gdiplus::Color(0xFF102030));
        // Starts at (1, 1), 2 wide and 1 high, so it covers exactly (1, 1) and (2, 1) and leaves
        // (0, 0) at zero.
        graphics.FillRectangle(&brush, 1, 1, 2, 1);
    }
    EXPECT_EQ(PixelAt(canvas, 1, 1), 0xFF102030u);
    EXPECT_EQ(PixelAt(canvas, 2, 1), 0xFF102030u);
    EXPECT_EQ(PixelAt(canvas, 0, 0), 0u);

    // An image without pixels gives a null bitmap, while a format that GDI+ cannot share raises an
    // exception. Callers have to handle both.
    CImg empty(ImgFormat::RGBA32, 0, 10);
    EXPECT_FALSE(CreateGdiplusBitmap(empty));
    CImg cmyk(ImgFormat::CMYK32, 2, 2);
    cmyk.AllocBits();
    EXPECT_EQ(ThrownId([&] { CreateGdiplusBitmap(cmyk); }), IDS_UNSUPPORTED_IMAGE_FORMAT);
}

TEST(ImgGdiplus, TextDrawnThroughTheBitmapChangesTheBuffer)
{
    CImg canvas = Canvas(64, 32);
    const auto bitmap = CreateGdiplusBitmap(canvas);
    ASSERT_TRUE(bitmap);
    Gdiplus::Graphics graphics(bitmap.get());
    // The generic family can be missing (so under Wine); any installed face
    // will do.
    const Gdiplus::FontFamily* generic = Gdiplus::FontFamily::GenericSansSerif();
    Gdiplus::FontFamily fallback(L"Liberation Sans");
    const Gdiplus::FontFamily* family = generic && generic->IsAvailable() ? generic : &fallback;
    Gdiplus::Font font(family, 20, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    Gdiplus::SolidBrush brush(Gdiplus::Color(0xFFFFFFFF));
    ASSERT_EQ(graphics.DrawString(L"Ab", -1, &font, Gdiplus::PointF(2, 2), &brush), Gdiplus::Ok);
    // The Graphics is still alive when the bytes are read, so the text must be forced out first.
    graphics.Flush(Gdiplus::FlushIntentionSync);
    // Counts nonzero bytes, not pixels. The exact shapes depend on the installed font, so any
    // change is enough.
    int changed = 0;
    for (BYTE b : canvas.m_bits)
        changed += b != 0;
    EXPECT_GT(changed, 0);
}

TEST(ImgGdiplus, GreyAndBinaryBuffersDrawWithTheirPalettes)
{
    CImg grey(ImgFormat::MONOCHROME, 2, 1);
    // The bytes are set by hand and must fill the whole stride: two grey pixels plus two bytes of
    // padding.
    grey.m_bits = {0x40, 0xC0, 0, 0};
    CImg binary(ImgFormat::BINARY, 4, 1);
    // 0xA0 is 1010 0000 in binary. The leftmost pixel is the highest bit and a set bit is white,
    // which gives white, black, white, black.
    binary.m_bits = {0xA0, 0, 0, 0};
    CImg canvas = Canvas(4, 2);
    const auto bitmap = CreateGdiplusBitmap(canvas);
    Gdiplus::Graphics graphics(bitmap.get());
    DrawImgAt(graphics, grey, 0, 0, 1);
    DrawImgAt(graphics, binary, 0, 1, 1);
    graphics.Flush(Gdiplus::FlushIntentionSync);
    EXPECT_EQ(PixelAt(canvas, 0, 0), 0xFF404040u);
    EXPECT_EQ(PixelAt(canvas, 1, 0), 0xFFC0C0C0u);
    const uint32_t expected[4] = {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(PixelAt(canvas, x, 1), expected[x]) << "binary pixel " << x;
}

TEST(ImgGdiplus, OpacityScalesAlphaAndZeroDrawsNothing)
{
    // Full opacity or more needs no colour adjustment, so the result is null and the image can be
    // drawn without attributes.
    EXPECT_FALSE(CreateOpacityAttributes(1.0f));
    EXPECT_FALSE(CreateOpacityAttributes(1.5f));
    EXPECT_TRUE(CreateOpacityAttributes(0.5f));

    CImg red(ImgFormat::RGBA32, 2, 2);
    red.FillColor(0xFF0000, 255);
    CImg canvas = Canvas(6, 2);
    const auto bitmap = CreateGdiplusBitmap(canvas);
    Gdiplus::Graphics graphics(bitmap.get());
    // Source copy stores the drawn pixel with its scaled alpha instead of blending it with the
    // canvas. Half of 255 is 127.5, hence the tolerance around 0x80 below.
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    DrawImg(graphics, red, 0, 0, 2, 2, 1.0f);
    DrawImg(graphics, red, 2, 0, 2, 2, 0.5f);
    // Zero and negative opacity must both leave the last two columns untouched.
    DrawImg(graphics, red, 4, 0, 2, 2, 0.0f);
    DrawImg(graphics, red, 4, 0, 2, 2, -1.0f);
    graphics.Flush(Gdiplus::FlushIntentionSync);
    EXPECT_EQ(PixelAt(canvas, 1, 1), 0xFFFF0000u);
    ExpectNear(PixelAt(canvas, 3, 1), 0x80FF0000, 2, "half opacity");
    EXPECT_EQ(PixelAt(canvas, 5, 1), 0u);

    // Reading the status also resets it to Ok, so the check below sees just the outcome of drawing
    // the empty image.
    graphics.GetLastStatus();
    DrawImg(graphics, CImg(ImgFormat::RGBA32, 0, 10), 0, 0, 1, 1, 1.0f);
    EXPECT_EQ(graphics.GetLastStatus(), Gdiplus::Ok);
}

TEST(ImgGdiplus, DrawImgFamilyMapsRectanglesAndDeviceContexts)
{
    // Drawn at its own size, so no interpolation blurs the edges.
    CImg blue(ImgFormat::RGB24, 2, 1);
    blue.FillColor(0x0000FF, 0);
    CImg canvas = Canvas(4, 4);
    {
        const auto bitmap = CreateGdiplusBitmap(canvas);
        Gdiplus::Graphics graphics(bitmap.get());
        // The rectangle is left, top, right, bottom, with right and bottom exclusive: 3 - 1 = 2
        // wide and 2 - 1 = 1 high. RGB24 has no alpha, so the pixels arrive opaque although
        // FillColor was given 0.
        DrawImgAlpha(graphics, blue, {1, 1, 3, 2}, 1);
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }
    EXPECT_EQ(PixelAt(canvas, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(canvas, 2, 1), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(canvas, 3, 1), 0u);
    EXPECT_EQ(PixelAt(canvas, 1, 2), 0u);

    BITMAPINFO info = {};
    // The negative height makes the section top-down, so pixel (x, y) is at index y * 4 + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP section = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(section);
    // The previous object is kept because the section has to be deselected before it can be
    // deleted.
    HGDIOBJ old = ::SelectObject(dc, section);
    DrawImgToDCAt(dc, blue, 2, 3, 1, Gdiplus::InterpolationModeNearestNeighbor);
    DrawImgToDC(dc, blue, 0, 0, 2, 1, 1, Gdiplus::InterpolationModeNearestNeighbor);
    ::GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    // GDI does not maintain the fourth byte of a 32-bit pixel, so it is masked off. The image
    // placed at (2, 3) covers indices 14 and 15, and index 13 stays black.
    EXPECT_EQ(pixels[3 * 4 + 2] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(pixels[3 * 4 + 3] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(pixels[3 * 4 + 1] & 0xFFFFFF, 0u);
    EXPECT_EQ(pixels[1] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(pixels[2] & 0xFFFFFF, 0u);
    ::SelectObject(dc, old);
    ::DeleteObject(section);
    ::DeleteDC(dc);
}

TEST(ImgGdiplus, TextureBrushesTileTheImage)
{
    CImg tile(ImgFormat::RGBA32, 2, 1);
    tile.FillColor(0xFF0000, 255);
    // Pixels are stored as blue, green, red, alpha, so offset 4 starts the second pixel and these
    // bytes read back as 0xFF0000FF.
    std::memcpy(&tile.m_bits[4], "\xFF\x00\x00\xFF", 4);  // blue
    CImg canvas = Canvas(5, 2);
    {
        const auto bitmap = CreateGdiplusBitmap(canvas);
        Gdiplus::Graphics graphics(bitmap.get());
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        const auto plain = CreateTextureBrush(tile, Gdiplus::WrapModeTile);
        ASSERT_EQ(plain->GetLastStatus(), Gdiplus::Ok);
        // The tile is 2 wide, so even columns are red and odd ones blue: column 4 is red again,
        // and column 3 in the faded row is blue.
        graphics.FillRectangle(plain.get(), 0, 0, 5, 1);
        const auto faded = CreateTextureBrush(tile, Gdiplus::WrapModeTile, 0.5f);
        ASSERT_EQ(faded->GetLastStatus(), Gdiplus::Ok);
        graphics.FillRectangle(faded.get(), 0, 1, 5, 1);
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }
    EXPECT_EQ(PixelAt(canvas, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(canvas, 1, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(canvas, 4, 0), 0xFFFF0000u);
    ExpectNear(PixelAt(canvas, 3, 1), 0x800000FF, 2, "faded tile");

    CImg empty(ImgFormat::RGBA32, 0, 2);
    // An empty image still yields a brush object, so failure shows in its status and not as a null
    // pointer.
    EXPECT_NE(CreateTextureBrush(empty, Gdiplus::WrapModeTile)->GetLastStatus(), Gdiplus::Ok);
}

TEST(ImgGdiplus, LoadsImagesFromStreamsFilesAndResources)
{
    std::shared_ptr<Gdiplus::Image> image;
    // Loading fails, yet the pointer is set. The HRESULT has to be checked, not the pointer.
    EXPECT_EQ(LoadGdiplusImage(image, fvt_test::MemoryStream("not an image at all")), E_NOTIMPL);
    EXPECT_TRUE(image);

    EXPECT_EQ(LoadGdiplusImageFromFile(image, fvt_test::DataPath(L"imaging\\red-green.png")), S_OK);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 2u);
    EXPECT_EQ(image->GetHeight(), 1u);

    // Cleared so that the check below cannot pass on the image left from the file.
    image.reset();
    EXPECT_EQ(LoadGdiplusImageFromResource(image, L"RED_GREEN", L"IMAGE"), S_OK);
    ASSERT_TRUE(image);
    Gdiplus::Color color;
    static_cast<Gdiplus::Bitmap*>(image.get())->GetPixel(0, 0, &color);
    EXPECT_EQ(color.GetValue(), 0xFFFF0000u);

    EXPECT_TRUE(FAILED(LoadGdiplusImageFromResource(image, L"NO_SUCH_IMAGE", L"IMAGE")));
    EXPECT_TRUE(FAILED(LoadGdiplusImageFromFile(image, fvt_test::DataPath(L"imaging\\missing.png"))));
}

}  // namespace
