/*
 * Checks the memory layout of CImg and the helpers that describe its formats. AllocBits sizes the
 * buffer as stride times height from the current header fields, so it has to be called again after
 * they change. Copies of the header must not share their colour context with the source.
 */
#include "foundation/Exception.h"
#include "imaging/Img.h"
#include "resources/strings/foundation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Img, StrideFollowsBitsPerPixelPaddedToFourBytes)
{
    struct Case
    {
        int format;
        int width;
        UINT32 stride;
    };
    // Rows are rounded up to 4 bytes: 33 one-bit pixels need 5 bytes and take 8. The unknown
    // format 9 gives 0.
    const Case cases[] = {
        {1, 3, 12}, {5, 1, 4}, {2, 1, 8}, {4, 4, 4}, {0, 5, 20}, {4, 5, 8}, {5, 33, 8}, {3, 2, 8}, {9, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " width " << c.width);
        const CImg img(static_cast<ImgFormat>(c.format), c.width, 1);
        EXPECT_EQ(img.GetStride(), c.stride);
    }
}

TEST(Img, AllocatesStrideTimesHeightAndKeepsOldBytes)
{
    CImg img(ImgFormat::RGB24, 3, 2);
    img.AllocBits();
    // Three pixels of 3 bytes are 9, padded to 12, times 2 rows.
    EXPECT_EQ(img.m_bits.size(), 24u);
    img.m_bits[0] = 7;
    // Adding a row grows the buffer to 36 bytes. The old bytes stay and the new ones are zero.
    img.m_h = 3;
    img.AllocBits();
    EXPECT_EQ(img.m_bits.size(), 36u);
    EXPECT_EQ(img.m_bits[0], 7);
    EXPECT_EQ(img.m_bits[35], 0);

    CImg empty(ImgFormat::RGBA32, 0, 5);
    empty.AllocBits();
    EXPECT_TRUE(empty.m_bits.empty());
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(Img, HeaderCopiesOwnTheirColourContext)
{
    CImg source(ImgFormat::CMYK32, 4, 3);
    source.m_dpiX = 72;
    source.m_dpiY = 144;
    source.m_cc = std::make_shared<CColorContext>();
    const BYTE profile[] = {1, 2, 3};
    source.m_cc->SetProfileBytes(profile, 3);
    source.AllocBits();

    auto header = source.CloneHeader();
    EXPECT_EQ(header->m_format, ImgFormat::CMYK32);
    EXPECT_EQ(header->m_w, 4);
    EXPECT_EQ(header->m_h, 3);
    EXPECT_EQ(header->m_dpiY, 144);
    EXPECT_TRUE(header->m_bits.empty());
    ASSERT_TRUE(header->m_cc);
    // Writing to the copy's profile would show in the source if the two shared one context.
    header->m_cc->m_profile[0] = 9;
    EXPECT_EQ(source.m_cc->m_profile[0], 1);

    source.m_bits[5] = 42;
    EXPECT_EQ(source.Clone()->m_bits, source.m_bits);

    CImg target(ImgFormat::RGBA32, 1, 1);
    target.m_cc = std::make_shared<CColorContext>();
    // The source has no colour context, so the target's old one must be dropped.
    target.CopyHeader(CImg(ImgFormat::RGB24, 2, 2));
    EXPECT_FALSE(target.m_cc);
}

TEST(Img, FormatNamesAndColourSpaces)
{
    EXPECT_EQ(ImgFormatToString(ImgFormat::MONOCHROME), L"MONO8");
    EXPECT_EQ(ImgFormatToString(ImgFormat::RGBA32), L"BGRA32");
    EXPECT_EQ(ImgFormatToString(static_cast<ImgFormat>(9)), L"ImgFormat::(9)");
    EXPECT_EQ(GetImgFormatColorSpace(ImgFormat::BINARY), 0x47524159u);
    EXPECT_EQ(GetImgFormatColorSpace(ImgFormat::CMYKA40), 0x434D594Bu);
    EXPECT_EQ(GetImgFormatColorSpace(static_cast<ImgFormat>(6)), 0u);
}

TEST(Img, ChannelCountRefusesBitPackedFormats)
{
    EXPECT_EQ(GetImgChannelCount(ImgFormat::CMYKA40), 5);
    try {
        // A binary pixel is smaller than a byte, so a channel count would mislead code that steps
        // through bytes.
        GetImgChannelCount(ImgFormat::BINARY);
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, IDS_UNSUPPORTED_IMAGE_FORMAT);
    }
}

}  // namespace
