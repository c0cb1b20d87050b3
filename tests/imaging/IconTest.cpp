/*
 * Tests the way from icon resources and DIBs to images that can be drawn. ChooseIconSize picks an
 * entry, LoadIconImg and LoadIconBitmap deliver it at the requested size as an own image type or a
 * GDI+ bitmap, and CreateGdiplusBitmapFromDib turns a DIB into a bitmap. Each entry of the
 * multi-size icon has its own colour, so the centre pixel tells which entry was used. Transparency
 * is checked through the top byte of a pixel, its alpha.
 */
#include "ImagingTestUtil.h"

#include "imaging/IconBitmap.h"
#include "imaging/IconImg.h"

#include <gtest/gtest.h>

#include <cstring>

using fvt_test::PixelAt;
using namespace fvt_test::colors;

namespace {

// The test icons: FOUR_SIZES has 32-bit entries of 16 (red), 32 (green) and
// 48 (blue) pixels with a transparent top-left pixel, and a 256-pixel PNG
// entry (yellow); NO_ALPHA has 24-bit entries of 16 and 32 pixels whose left
// half is transparent through the mask only, the right half cyan.
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kCyan = 0xFF00FFFF;

TEST(IconSize, TheSmallestEntryThatCoversTheRequestElseTheLargest)
{
    struct Case
    {
        std::vector<SIZE> sizes;
        SIZE requested;
        SIZE expected;
    };
    // For 20 the 16 is too small and 32 is the smallest that covers it; for 64 nothing does, so 48
    // is taken. In the last case neither entry covers 20 in both directions and their areas are
    // equal, 512 each, and the 16 by 32 entry is expected.
    const Case cases[] = {
        {{{16, 16}, {32, 32}, {48, 48}}, {20, 20}, {32, 32}},
        {{{48, 48}, {16, 16}, {32, 32}}, {64, 64}, {48, 48}},
        {{{256, 256}, {48, 48}}, {100, 100}, {256, 256}},
        {{{16, 16}, {16, 16}, {32, 32}}, {16, 16}, {16, 16}},
        {{{32, 16}, {16, 32}}, {20, 20}, {16, 32}},
    };
    for (const Case& c : cases) {
        const SIZE chosen = ChooseIconSize(c.sizes, c.requested);
        EXPECT_EQ(chosen.cx, c.expected.cx) << "request " << c.requested.cx;
        EXPECT_EQ(chosen.cy, c.expected.cy) << "request " << c.requested.cx;
    }
}

TEST(IconImg, LoadsTheChosenEntryAtExactlyTheRequestedSize)
{
    struct Case
    {
        int size;
        uint32_t color;
        bool exact;  // no scaling: the transparent corner survives as is
    };
    // A request for 20 uses the green 32-pixel entry scaled down, and 100 uses the yellow one of
    // 256. Above that, 300 can only be reached by enlarging the largest entry.
    const Case cases[] = {
        {16, kRed, true}, {20, kGreen, false}, {32, kGreen, true}, {48, kBlue, true},
        {100, kYellow, false}, {256, kYellow, true}, {300, kYellow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const auto img = LoadIconImg(L"FOUR_SIZES", c.size, c.size);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->m_format, ImgFormat::RGBA32);
        EXPECT_EQ(img->m_w, c.size);
        EXPECT_EQ(img->m_h, c.size);
        EXPECT_EQ(PixelAt(*img, c.size / 2, c.size / 2), c.color);
        // Scaling may mix the single transparent corner pixel with its neighbours, so it is
        // checked only for unscaled entries. The 256-pixel entry is left out as well.
        if (c.exact && c.size < 256) {
            EXPECT_EQ(PixelAt(*img, 0, 0) >> 24, 0u);
        }
    }
    EXPECT_FALSE(LoadIconImg(L"NO_SUCH_ICON", 16, 16));
}

TEST(IconImg, AnIconWithoutAlphaTakesItsTransparencyFromTheMask)
{
    const auto img = LoadIconImg(L"NO_ALPHA", 16, 16);
    ASSERT_TRUE(img);
    // At 16 pixels the transparent half covers x from 0 to 7, so 2 and 12 lie well inside either
    // half.
    EXPECT_EQ(PixelAt(*img, 2, 8) >> 24, 0u);
    EXPECT_EQ(PixelAt(*img, 12, 8), kCyan);

    // The largest entry has 32 pixels, so this one is enlarged and its mask has to be scaled with
    // it. Both sample points keep away from the edge at x = 32, where colours may mix.
    const auto scaled = LoadIconImg(L"NO_ALPHA", 64, 64);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->m_w, 64);
    EXPECT_EQ(PixelAt(*scaled, 8, 32) >> 24, 0u);
    EXPECT_EQ(PixelAt(*scaled, 56, 32), kCyan);
}

// Returns the colour as 0xAARRGGBB, so shifting right by 24 leaves the alpha.
uint32_t BitmapPixel(Gdiplus::Bitmap& bitmap, int x, int y)
{
    Gdiplus::Color color;
    bitmap.GetPixel(x, y, &color);
    return color.GetValue();
}

TEST(IconBitmap, LoadsIconsAtTheRequestedSizeWithTheirTransparency)
{
    const auto bitmap = LoadIconBitmap(L"FOUR_SIZES", 32, 32);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetWidth(), 32u);
    EXPECT_EQ(bitmap->GetHeight(), 32u);
    EXPECT_EQ(BitmapPixel(*bitmap, 16, 16), kGreen);
    EXPECT_EQ(BitmapPixel(*bitmap, 0, 0) >> 24, 0u);

    // No entry has 24 pixels, so the result has to be scaled to the size asked for.
    const auto odd = LoadIconBitmap(L"FOUR_SIZES", 24, 24);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->GetWidth(), 24u);
    EXPECT_EQ(odd->GetHeight(), 24u);

    const auto masked = LoadIconBitmap(L"NO_ALPHA", 16, 16);
    ASSERT_TRUE(masked);
    EXPECT_EQ(BitmapPixel(*masked, 2, 8) >> 24, 0u);
    EXPECT_EQ(BitmapPixel(*masked, 12, 8), kCyan);

    EXPECT_FALSE(LoadIconBitmap(L"NO_SUCH_ICON", 16, 16));
}

// A DIB whose row y (top first) is filled with the byte value 10 * (y + 1).
void FillRows(CDib& dib)
{
    // GetTopRow returns the top picture row and sets step to the distance to the next one below,
    // which is negative when the rows are stored bottom-up. The same loop therefore fills either
    // order.
    ptrdiff_t step = 0;
    BYTE* row = dib.GetTopRow(step);
    for (int y = 0; y < std::abs(dib.GetHeight()); ++y, row += step)
        std::memset(row, 10 * (y + 1), dib.GetStride());
}

TEST(DibBitmap, ThirtyTwoBitDibsAreWrappedTopRowFirstWhateverTheirOrder)
{
    // A positive height stores the rows bottom-up, a negative one top-down; the bitmap must look
    // the same for both.
    for (int height : {2, -2}) {
        SCOPED_TRACE(height);
        CDib dib;
        ASSERT_TRUE(dib.CreateInfoHeader(3, height, 32, 0, BI_RGB));
        ASSERT_TRUE(dib.CreateBits());
        FillRows(dib);
        const auto bitmap = CreateGdiplusBitmapFromDib(dib);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->GetWidth(), 3u);
        EXPECT_EQ(bitmap->GetHeight(), 2u);
        // The first row is filled with 10, or 0x0A, and the second with 20, or 0x14, alpha
        // included. The colours come back unchanged, not divided by that low alpha.
        EXPECT_EQ(BitmapPixel(*bitmap, 0, 0), 0x0A0A0A0Au);
        EXPECT_EQ(BitmapPixel(*bitmap, 2, 1), 0x14141414u);

        // Writing through the bitmap changes the DIB's own memory, so the pixels are shared and
        // the DIB has to outlive the bitmap. Pixel 1 of the top row is at byte 4.
        bitmap->SetPixel(1, 0, Gdiplus::Color(0xFF112233));
        ptrdiff_t step = 0;
        uint32_t written = 0;
        std::memcpy(&written, dib.GetTopRow(step) + 4, 4);
        EXPECT_EQ(written, 0xFF112233u);
    }
}

TEST(DibBitmap, EightBitDibsUseTheirColourTableOnly)
{
    CDib grey;
    ASSERT_TRUE(grey.CreateInfoHeader(2, 1, 8, 256, BI_RGB));
    ASSERT_TRUE(grey.CreateBits());
    grey.GetBits()[0] = 128;
    grey.GetBits()[1] = 7;
    auto bitmap = CreateGdiplusBitmapFromDib(grey);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(BitmapPixel(*bitmap, 0, 0), 0xFF808080u);
    EXPECT_EQ(BitmapPixel(*bitmap, 1, 0), 0xFF070707u);

    CDib two;
    ASSERT_TRUE(two.CreateInfoHeader(2, 1, 8, 2, BI_RGB));
    ASSERT_TRUE(two.CreateBits());
    // The table follows the 40-byte header directly. Entry 1 is set to red, since RGBQUAD starts
    // with blue.
    auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(two.GetHeader()) + sizeof(BITMAPINFOHEADER));
    table[1] = RGBQUAD{0, 0, 255, 255};
    two.GetBits()[0] = 1;
    // Index 200 lies beyond the two entries and must come out as opaque black, not as whatever
    // bytes follow the table.
    two.GetBits()[1] = 200;
    bitmap = CreateGdiplusBitmapFromDib(two);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(BitmapPixel(*bitmap, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(BitmapPixel(*bitmap, 1, 0), 0xFF000000u);
}

TEST(DibBitmap, OtherBitCountsAreReadByGdiplus)
{
    CDib dib;
    ASSERT_TRUE(dib.CreateInfoHeader(1, 1, 24, 0, BI_RGB));
    ASSERT_TRUE(dib.CreateBits());
    // The bytes are stored blue, green, red, so they read back as 0x102030 with full alpha added.
    const BYTE pixel[3] = {0x30, 0x20, 0x10};
    std::memcpy(dib.GetBits(), pixel, 3);
    const auto bitmap = CreateGdiplusBitmapFromDib(dib);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(BitmapPixel(*bitmap, 0, 0), 0xFF102030u);

    // A DIB without a header yields no bitmap.
    CDib empty;
    EXPECT_FALSE(CreateGdiplusBitmapFromDib(empty));
}

}  // namespace
