/*
 * Tests the in-memory bitmap classes: the header fields they fill in, the offsets of colour table,
 * profile and rows, and the alpha operations on the pixels. A header is created first, rows are
 * added to it where a test needs pixels, and the expected offsets follow from adding up the parts
 * in storage order. CDib, CPackedDib and CDibSection answer the same questions about their header
 * and bits, so the tests differ mainly in where the memory comes from.
 */
#include "imaging/Dib.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Valid only for a header created with size 124. Behind a 40-byte header the later fields would be
// read from the table or the pixels.
const BITMAPV5HEADER& V5(const CDib& dib)
{
    return *reinterpret_cast<const BITMAPV5HEADER*>(dib.GetHeader());
}

TEST(Dib, V5HeaderWithoutProfileIsSrgb)
{
    CDib dib;
    ASSERT_TRUE(dib.Create(124, 3, 2, 32, 0, BI_RGB, 0));
    const BITMAPV5HEADER& header = V5(dib);
    EXPECT_EQ(header.bV5Size, 124u);
    EXPECT_EQ(header.bV5Width, 3);
    EXPECT_EQ(header.bV5Height, 2);
    EXPECT_EQ(header.bV5Planes, 1);
    EXPECT_EQ(header.bV5BitCount, 32);
    EXPECT_EQ(header.bV5CSType, 0x73524742u);
    EXPECT_EQ(header.bV5ProfileData, 0u);
    EXPECT_EQ(dib.GetColorCount(), 0u);
    EXPECT_EQ(dib.GetBitsOffset(), 124u);
    EXPECT_EQ(dib.GetImageSize(), 24u);
}

TEST(Dib, EmbeddedProfileFollowsTheTableAndTheRowsFollowTheProfile)
{
    CPackedDib dib;
    ASSERT_TRUE(dib.Create(124, 2, 2, 32, 0, BI_RGB, 3144));
    // The profile offset counts from the start of the header, not from the start of a file.
    EXPECT_EQ(V5(dib).bV5ProfileData, 124u);
    EXPECT_EQ(V5(dib).bV5ProfileSize, 3144u);
    EXPECT_EQ(V5(dib).bV5CSType, 0x4D424544u);
    EXPECT_EQ(dib.GetBitsOffset(), 124u + 3144u);
    EXPECT_EQ(::GlobalSize(dib.GetMemory()), 124u + 3144u + 16u);

    // With a colour table the offset must stay inside the header block:
    // header, table, profile, then the rows.
    CPackedDib indexed;
    ASSERT_TRUE(indexed.Create(124, 4, 1, 8, 0, BI_RGB, 100));
    // A colour count of 0 at 8 bits means the full table: 256 entries of 4 bytes, or 1024 bytes
    // between header and profile.
    EXPECT_EQ(V5(indexed).bV5ProfileData, 124u + 1024u);
    EXPECT_EQ(indexed.GetBitsOffset(), 124u + 1024u + 100u);
    EXPECT_EQ(indexed.GetBits() - reinterpret_cast<BYTE*>(indexed.GetHeader()),
              static_cast<ptrdiff_t>(indexed.GetBitsOffset()));
}

TEST(Dib, ProfileBehindTheRowsIsNotPartOfTheHeader)
{
    BITMAPV5HEADER v5 = {};
    BITMAPV5HEADER& header = v5;
    header.bV5Size = sizeof(header);
    header.bV5BitCount = 32;
    header.bV5Width = 1;
    header.bV5Height = 1;
    // The single row takes 4 bytes behind the 124-byte header, so this profile starts at 128.
    // Counting its 50 bytes into the offset would give 174 and miss the row.
    header.bV5ProfileData = 124 + 4;
    header.bV5ProfileSize = 50;
    BITMAPINFOHEADER* info = reinterpret_cast<BITMAPINFOHEADER*>(&v5);
    EXPECT_EQ(GetDibBitsOffset(*info), 124u);
}

TEST(Dib, ColourTablesAndMasks)
{
    CDib grey;
    // With no count given, 8 bits get a grey ramp whose entry i holds i in its colour channels.
    // The rows start at 40 + 1024 = 1064.
    ASSERT_TRUE(grey.CreateInfoHeader(2, 2, 8, 0, BI_RGB));
    ASSERT_EQ(grey.GetColorCount(), 256u);
    EXPECT_EQ(grey.GetColorTable()[200].rgbRed, 200);
    EXPECT_EQ(grey.GetColorTable()[200].rgbBlue, 200);
    EXPECT_EQ(grey.GetColorTable()[200].rgbReserved, 255);
    EXPECT_EQ(grey.GetBitsOffset(), 1064u);

    CDib nibbles;
    ASSERT_TRUE(nibbles.CreateInfoHeader(2, 2, 4, 0, BI_RGB));
    EXPECT_EQ(nibbles.GetColorCount(), 16u);
    // The grey ramp is not made for 4 bits: the last entry has no red.
    EXPECT_EQ(nibbles.GetColorTable()[15].rgbRed, 0);

    CDib masks;
    ASSERT_TRUE(masks.CreateInfoHeader(3, 5, 16, 0, BI_BITFIELDS));
    // Three 16-bit pixels take 6 bytes, rounded up to a multiple of 4 as 8; five such rows make
    // the 40 bytes below.
    EXPECT_EQ(masks.GetStride(), 8u);
    EXPECT_EQ(masks.GetHeader()->biSizeImage, 40u);
    // The three channel masks count as table entries of 4 bytes, which is why the 32-bit case
    // starts its rows at 40 + 12 = 52.
    EXPECT_EQ(masks.GetColorCount(), 3u);
    CDib masks32;
    ASSERT_TRUE(masks32.CreateInfoHeader(1, 1, 32, 0, BI_BITFIELDS));
    EXPECT_EQ(masks32.GetBitsOffset(), 52u);

    CPackedDib packed;
    // The packed form refuses masks behind a 40-byte header, which CDib accepted above with the
    // same size and depth.
    EXPECT_FALSE(packed.Create(40, 3, 5, 16, 0, BI_BITFIELDS, 0));
}

TEST(Dib, SectionAndHeapRowsExist)
{
    CDibSection section;
    ASSERT_TRUE(section.CreateInfoHeader(4, 4, 32, 0, BI_RGB));
    ASSERT_TRUE(section.CreateBits());
    EXPECT_NE(section.GetBitmap(), nullptr);
    section.ClearBits();
    EXPECT_EQ(section.GetBits()[63], 0);

    CDib heap;
    // Rows need a header first, since their size is derived from it.
    EXPECT_FALSE(heap.CreateBits());
    ASSERT_TRUE(heap.CreateInfoHeader(3, 2, 24, 0, BI_RGB));
    ASSERT_TRUE(heap.CreateBits());
    EXPECT_EQ(heap.GetImageSize(), 24u);
}

TEST(Dib, FlattenAlphaLaysPixelsOverTheBackground)
{
    CDib dib;
    ASSERT_TRUE(dib.CreateInfoHeader(2, 1, 32, 0, BI_RGB));
    ASSERT_TRUE(dib.CreateBits());
    // Bytes run blue, green, red, alpha. The fully transparent red pixel becomes the white
    // background, the opaque one keeps its colour, and both end with alpha 255.
    const BYTE pixels[8] = {0, 0, 255, 0, 10, 20, 30, 255};
    std::memcpy(dib.GetBits(), pixels, 8);
    dib.FlattenAlpha(0x00FFFFFF);
    const BYTE expected[8] = {255, 255, 255, 255, 10, 20, 30, 255};
    EXPECT_EQ(std::memcmp(dib.GetBits(), expected, 8), 0);
}

TEST(Dib, BlendRectPremultipliesInsideTheClippedRectangle)
{
    CDib dib;
    ASSERT_TRUE(dib.CreateInfoHeader(2, 2, 32, 0, BI_RGB));
    ASSERT_TRUE(dib.CreateBits());
    // Bottom-up: the first stored row is the bottom picture row.
    const BYTE pixels[16] = {200, 200, 200, 128, 100, 100, 100, 255,  // bottom row
                             200, 200, 200, 128, 200, 200, 200, 0};   // top row
    std::memcpy(dib.GetBits(), pixels, 16);
    // The rectangle counts from the top of the picture and its left edge is clipped to 0. The one
    // pixel hit is therefore at byte 8, in the second stored row, where 200 * 128 / 255 gives 100.
    dib.BlendRect(RECT{-5, 0, 1, 1});  // top-left picture pixel only
    EXPECT_EQ(dib.GetBits()[8], 100);
    EXPECT_EQ(dib.GetBits()[0], 200);
    EXPECT_EQ(dib.GetBits()[12], 200);
    dib.BlendRect(RECT{0, 0, 2, 2});
    EXPECT_EQ(dib.GetBits()[4], 100);  // opaque stays
    EXPECT_EQ(dib.GetBits()[12], 0);

    CDib rgb;
    ASSERT_TRUE(rgb.CreateInfoHeader(1, 1, 24, 0, BI_RGB));
    ASSERT_TRUE(rgb.CreateBits());
    // One 24-bit pixel is padded to a 4-byte row, so all four bytes exist. Without an alpha
    // channel BlendRect leaves them alone.
    std::memset(rgb.GetBits(), 77, 4);
    rgb.BlendRect(RECT{0, 0, 1, 1});
    EXPECT_EQ(rgb.GetBits()[0], 77);
}

}  // namespace
