/*
 * Checks fills, channel filters, scaling and alpha bounds on small images whose results can be
 * worked out by hand. Alpha patterns are drawn as rows of characters, turned into RGBA32 images,
 * run through an operation and turned back into rows for comparison. Other cases read the bytes
 * directly, which also covers channel order and row padding. Refusals are compared by the resource
 * id of the thrown error. The tests share no state, but several reuse one destination image, so a
 * later check there starts from what the earlier operation left.
 */
#include "ImagingTestUtil.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include "imaging/ImgPixelOps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fvt_test::ThrownId;

namespace {

// An RGBA32 image whose alpha bytes are the rows given (one character per
// pixel: '.' 0, '#' 255, a digit d as d * 10); colour bytes stay 0.
CImg AlphaImage(const std::vector<std::string>& rows)
{
    CImg img(ImgFormat::RGBA32, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    img.AllocBits();
    for (int y = 0; y < img.m_h; ++y) {
        for (int x = 0; x < img.m_w; ++x) {
            const char c = rows[y][x];
            img.m_bits[y * img.GetStride() + 4 * x + 3] = c == '#' ? 255 : c == '.' ? 0 : (c - '0') * 10;
        }
    }
    return img;
}

// The way back from AlphaImage, though not for digits: a partial alpha comes out as '?', which
// matches no expected row and so fails the comparison.
std::vector<std::string> AlphaRows(const CImg& img)
{
    std::vector<std::string> rows;
    for (int y = 0; y < img.m_h; ++y) {
        std::string row;
        for (int x = 0; x < img.m_w; ++x) {
            const BYTE a = img.m_bits[y * img.GetStride() + 4 * x + 3];
            row += a == 255 ? '#' : a == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(PixelOps, FillsWriteEveryPixelAndRejectFormatsWithoutTheChannels)
{
    CImg rgba(ImgFormat::RGBA32, 2, 2);
    // No AllocBits comes first, so the fill has to provide the pixel memory itself. The alpha is
    // the second argument: 0x112233 with 0x80 reads back as 0x80112233.
    rgba.FillColor(0x00112233, 0x80);
    EXPECT_EQ(fvt_test::PixelAt(rgba, 1, 1), 0x80112233u);
    // Channels count in memory order from blue, so channel 1 is green: 0x80112233 becomes
    // 0x8011EE33.
    rgba.FillChannel(1, 0xEE);
    EXPECT_EQ(fvt_test::PixelAt(rgba, 0, 1), 0x8011EE33u);

    CImg rgb(ImgFormat::RGB24, 3, 1);
    rgb.FillColor(0x00A0B0C0, 0);
    // Three pixels take 9 bytes in blue, green, red order, and the row is padded to 12. The three
    // padding bytes must stay 0.
    EXPECT_EQ(rgb.m_bits, (std::vector<BYTE>{0xC0, 0xB0, 0xA0, 0xC0, 0xB0, 0xA0, 0xC0, 0xB0, 0xA0, 0, 0, 0}));

    CImg cmyka(ImgFormat::CMYKA40, 1, 1);
    const BYTE pixel[5] = {1, 2, 3, 4, 5};
    cmyka.FillPixel(pixel, 5);
    EXPECT_EQ(std::vector<BYTE>(cmyka.m_bits.begin(), cmyka.m_bits.begin() + 5), std::vector<BYTE>(pixel, pixel + 5));
    // The byte count must equal the pixel size of the format, which is 5 for CMYKA40.
    EXPECT_EQ(ThrownId([&] { cmyka.FillPixel(pixel, 4); }), IDS_UNSUPPORTED_IMAGE_FORMAT);

    CImg cmyk(ImgFormat::CMYK32, 1, 1);
    EXPECT_EQ(ThrownId([&] { cmyk.FillColor(0, 0); }), IDS_UNSUPPORTED_IMAGE_FORMAT);

    HRESULT hr = S_OK;
    CImg binary(ImgFormat::BINARY, 8, 1);
    binary.AllocBits();
    EXPECT_EQ(ThrownId([&] { binary.FillChannel(0, 1); }, &hr), IDS_FAILED_SET_COLOR_CHANNEL);
    EXPECT_EQ(hr, E_INVALIDARG);
    // RGB24 has channels 0 to 2, so index 3 is refused, and the check below sees the first byte
    // unchanged.
    EXPECT_EQ(ThrownId([&] { rgb.FillChannel(3, 1); }, &hr), IDS_FAILED_SET_COLOR_CHANNEL);
    EXPECT_EQ(rgb.m_bits[0], 0xC0);
}

TEST(PixelOps, MaxFilterWindowReachesFurtherRightAndDownForEvenSizes)
{
    const CImg source = AlphaImage({".....", ".....", "..#..", ".....", "....."});
    struct Case
    {
        int size;
        std::vector<std::string> expected;
    };
    // A destination pixel takes the largest alpha in its window. For size 2 that is the pixel
    // itself and its right and lower neighbours, so the dot at (2, 2) shows up at 1 and 2 on both
    // axes. Size 3 is centred.
    const Case cases[] = {
        {1, {".....", ".....", "..#..", ".....", "....."}},
        {2, {".....", ".##..", ".##..", ".....", "....."}},
        {3, {".....", ".###.", ".###.", ".###.", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Starts with the wrong format and size on purpose: the filter must reshape its
        // destination to match the source.
        CImg dest(ImgFormat::RGB24, 1, 1);
        MaxFilterChannel(dest, source, c.size);
        EXPECT_EQ(dest.m_format, ImgFormat::RGBA32);
        EXPECT_EQ(AlphaRows(dest), c.expected);
    }
    CImg dest(ImgFormat::RGBA32, 1, 1);
    // A format with no alpha channel and a format with no byte channels are told apart by their
    // error ids.
    EXPECT_EQ(ThrownId([&] { MaxFilterChannel(dest, CImg(ImgFormat::RGB24, 2, 2), 1); }),
              IDS_INVALID_IMAGE_CHANNEL_INDEX);
    EXPECT_EQ(ThrownId([&] { MaxFilterChannel(dest, CImg(ImgFormat::BINARY, 2, 2), 1); }),
              IDS_UNSUPPORTED_IMAGE_FORMAT);
}

TEST(PixelOps, DilateChannelLeavesOutTwoCornersForOddSizes)
{
    struct Case
    {
        int size;
        std::vector<std::string> source;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> dot = {".......", ".......", ".......", "...#...", ".......", ".......", "......."};
    // The radius is (size + 1) / 2, so sizes 1 and 2 both spread the dot over 3 x 3 pixels and
    // size 3 over 5 x 5. Odd sizes drop the top left and bottom right corners of that square; size
    // 2 keeps all four.
    const Case cases[] = {
        {1, dot, {".......", ".......", "...##..", "..###..", "..##...", ".......", "......."}},
        {2, dot, {".......", ".......", "..###..", "..###..", "..###..", ".......", "......."}},
        {3, dot, {".......", "..####.", ".#####.", ".#####.", ".#####.", ".####..", "......."}},
        // The whole image is one band: narrower than twice the radius.
        {3, {"...", "...", "..#"}, {".##", "###", "###"}},
        {3, {"#..", "...", "..."}, {"###", "###", "##."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const CImg source = AlphaImage(c.source);
        CImg dest(ImgFormat::RGBA32, source.m_w, source.m_h);
        dest.AllocBits();
        // A blue byte marks the destination, since dilating channel 3 must leave the other
        // channels alone.
        dest.m_bits[0] = 9;
        dest.DilateChannel(source, 3, 3, c.size);
        EXPECT_EQ(AlphaRows(dest), c.expected);
        EXPECT_EQ(dest.m_bits[0], 9);
    }
    CImg small(ImgFormat::RGBA32, 2, 2);
    small.AllocBits();
    EXPECT_EQ(ThrownId([&] {
                  // Source and destination must have the same size; unlike the max filter, this
                  // method does not reshape its image.
                  small.DilateChannel(AlphaImage({"...", "..."}), 3, 3, 1);
              }),
              IDS_UNSUPPORTED_IMAGE_FORMAT);
    EXPECT_EQ(ThrownId([&] { small.DilateChannel(AlphaImage({"..", ".."}), 4, 3, 1); }), IDS_UNSUPPORTED_IMAGE_FORMAT);
}

TEST(PixelOps, GaussianBlurKeepsAnOpaqueChannelOpaqueAndWeighsNeighbours)
{
    CImg dest(ImgFormat::RGBA32, 1, 1);
    // Dividing by the full tap sum at the border would darken it: 255 * 409 / 563 = 185 instead of
    // 255.
    GaussianBlurChannel(dest, AlphaImage({"####", "####", "####"}), 1.0);
    EXPECT_EQ(AlphaRows(dest), (std::vector<std::string>{"####", "####", "####"}));

    // Taps 255 and 154 (sigma 1): a lone opaque pixel in the middle of a row
    // of three gives 255 * 255 / 563 = 115 there and 255 * 154 / 409 = 96 at
    // the edges, whose divisor only counts the taps inside the image.
    CImg monoSource(ImgFormat::MONOCHROME, 3, 1);
    monoSource.m_bits = {0, 255, 0, 0};
    CImg mono(ImgFormat::MONOCHROME, 1, 1);
    GaussianBlurChannel(mono, monoSource, 1.0);
    EXPECT_EQ(std::vector<BYTE>(mono.m_bits.begin(), mono.m_bits.begin() + 3), (std::vector<BYTE>{96, 115, 96}));

    // With the opaque pixel at the right edge the divisors swap roles: 158 at the edge itself
    // (divisor 409) and 69 in the middle (divisor 563).
    monoSource.m_bits = {0, 0, 255, 0};
    GaussianBlurChannel(mono, monoSource, 1.0);
    EXPECT_EQ(mono.m_bits[2], 255 * 255 / 409);
    EXPECT_EQ(mono.m_bits[1], 255 * 154 / (255 + 2 * 154));
}

TEST(PixelOps, ShrinkByAreaAveragesTheCoveredSourcePixels)
{
    CImg source(ImgFormat::MONOCHROME, 4, 4);
    source.AllocBits();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.m_bits[y * 4 + x] = static_cast<BYTE>(10 * (y * 4 + x));
    source.m_dpiX = 96;
    source.m_dpiY = 72;
    source.m_cc = std::make_shared<CColorContext>();
    CImg dest(ImgFormat::RGB24, 1, 1);
    ShrinkImgByArea(dest, source, 2, 2);
    EXPECT_EQ(dest.m_format, ImgFormat::MONOCHROME);
    // The first value is the mean of 0, 10, 40 and 50. Rows of two pixels are padded to four
    // bytes. The resolution shrinks with the size, so 96 dpi over 4 columns becomes 48 over 2.
    EXPECT_EQ(dest.m_bits, (std::vector<BYTE>{25, 45, 0, 0, 105, 125, 0, 0}));
    EXPECT_EQ(dest.m_dpiX, 48);
    EXPECT_EQ(dest.m_dpiY, 36);
    EXPECT_EQ(dest.m_cc, source.m_cc);

    // 5 to 2: the middle pixel is split half and half (normaliser 1600).
    CImg five(ImgFormat::MONOCHROME, 5, 5);
    five.AllocBits();
    for (int y = 0; y < 5; ++y)
        five.m_bits[y * five.GetStride() + 2] = 200;
    ShrinkImgByArea(dest, five, 2, 2);
    EXPECT_EQ(dest.m_bits[0], 40);  // 200 * 0.5 of 2.5 columns
    EXPECT_EQ(dest.m_bits[1], 40);

    CImg rgba(ImgFormat::RGBA32, 3, 1);
    rgba.FillColor(0x00102030, 0x40);
    // Shrinking to the same size must reproduce the bytes exactly, with no rounding loss.
    ShrinkImgByArea(dest, rgba, 3, 1);
    EXPECT_EQ(dest.m_bits, rgba.m_bits);

    // A zero width is no error: it yields an empty image, and the pixels left in dest by the
    // previous call are gone.
    ShrinkImgByArea(dest, source, 0, 2);
    EXPECT_EQ(dest.m_w, 0);
    EXPECT_TRUE(dest.m_bits.empty());
    EXPECT_EQ(dest.m_dpiX, 0);
    EXPECT_FALSE(dest.m_cc);
}

TEST(PixelOps, ResizeThroughWicScalesSizeAndResolution)
{
    CImg source(ImgFormat::RGBA32, 4, 2);
    source.FillColor(0x00336699, 255);
    source.m_dpiX = 96;
    source.m_dpiY = 96;
    CImg dest(ImgFormat::RGB24, 1, 1);
    // One axis grows while the other shrinks, so the resolutions go to 96 * 8 / 4 = 192 and 96 * 1
    // / 2 = 48. The source is a single colour, so interpolation cannot alter the pixel compared.
    ResizeImg(dest, source, 8, 1, WICBitmapInterpolationModeFant);
    EXPECT_EQ(dest.m_format, ImgFormat::RGBA32);
    EXPECT_EQ(dest.m_w, 8);
    EXPECT_EQ(dest.m_h, 1);
    EXPECT_EQ(dest.m_dpiX, 192);
    EXPECT_EQ(dest.m_dpiY, 48);
    EXPECT_EQ(fvt_test::PixelAt(dest, 7, 0), 0xFF336699u);
}

TEST(PixelOps, OpaqueBoundsEncloseEveryPixelWithAlpha)
{
    struct Case
    {
        std::vector<std::string> rows;
        WICRect expected;
    };
    // The rectangle is position and size, not two corners. In the last case pixels (1, 0) and (0,
    // 2) give columns 0 to 1 and rows 0 to 2, hence {0, 0, 2, 3}.
    const Case cases[] = {
        {{"....", "....", "...."}, {0, 0, 0, 0}},
        {{"....", "...1", "...."}, {3, 1, 1, 1}},
        {{".#..", "....", "#..."}, {0, 0, 2, 3}},
    };
    for (const Case& c : cases) {
        const WICRect bounds = AlphaImage(c.rows).GetOpaqueBounds();
        EXPECT_EQ(bounds.X, c.expected.X);
        EXPECT_EQ(bounds.Y, c.expected.Y);
        EXPECT_EQ(bounds.Width, c.expected.Width);
        EXPECT_EQ(bounds.Height, c.expected.Height);
    }
    CImg tall(ImgFormat::CMYKA40, 5, 9);
    tall.AllocBits();
    // Sets the alpha of pixel (3, 7) to 1, the smallest value that counts. CMYKA40 has five bytes
    // per pixel with alpha last.
    tall.m_bits[7 * tall.GetStride() + 3 * 5 + 4] = 1;
    const WICRect bounds = tall.GetOpaqueBounds();
    EXPECT_EQ(bounds.X, 3);
    EXPECT_EQ(bounds.Y, 7);
    EXPECT_EQ(bounds.Width, 1);
    EXPECT_EQ(bounds.Height, 1);
    EXPECT_EQ(ThrownId([] { CImg(ImgFormat::RGB24, 1, 1).GetOpaqueBounds(); }), IDS_UNSUPPORTED_IMAGE_FORMAT);
}

}  // namespace
