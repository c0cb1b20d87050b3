/*
 * Checks the soft-edged rectangle, circle and ellipse masks that are written into the alpha
 * channel of an image. The images start with one colour and alpha 200, a value none of the
 * expected mask results has, so a pixel still at 200 was left alone and a different value was
 * written. The falloff depth tested first sets how wide the written band is. Colour bytes must
 * survive every mask drawn on them.
 */
#include "ImagingTestUtil.h"
#include "resources/strings/foundation.h"

#include "imaging/SoftMask.h"

#include <gtest/gtest.h>

using fvt_test::ThrownId;

namespace {

// An RGBA32 image of the colour 0x123456 with alpha 200 everywhere.
CImg Plain(int width, int height)
{
    CImg img(ImgFormat::RGBA32, width, height);
    img.FillColor(0x123456, 200);
    return img;
}

BYTE AlphaAt(const CImg& img, int x, int y)
{
    return img.m_bits[static_cast<size_t>(img.GetStride()) * y + 4 * x + 3];
}

bool ColoursKept(const CImg& img)
{
    for (int y = 0; y < img.m_h; ++y)
        for (int x = 0; x < img.m_w; ++x)
            if ((fvt_test::PixelAt(img, x, y) & 0xFFFFFF) != 0x123456)
                return false;
    return true;
}

TEST(SoftMask, FalloffIsTheFirstDepthThatIsFullyOpaque)
{
    EXPECT_EQ(GetSoftMaskFalloff(1.0f), 7u);
    EXPECT_EQ(GetSoftMaskFalloff(100.0f), 1u);
    // A lower strength gives a wider band. Zero and negative strengths are refused instead of
    // giving an endless one.
    EXPECT_GT(GetSoftMaskFalloff(0.5f), 7u);
    EXPECT_EQ(ThrownId([] { GetSoftMaskFalloff(0.0f); }), IDS_INTERNAL_ERROR);
    EXPECT_EQ(ThrownId([] { GetSoftMaskFalloff(-1.0f); }), IDS_INTERNAL_ERROR);
}

TEST(SoftMask, RectangleWritesBandsOfTheFalloffWidthOnly)
{
    CImg img = Plain(30, 30);
    img.DrawSoftRectMask(15, 15, 1);
    struct Case
    {
        int x, y;
        BYTE alpha;
    };
    // The falloff for strength 1 is 7, so the bands cover columns and rows 0 to 6 and 23 to 29,
    // and (22, 22) is the last untouched pixel on the diagonal. A corner has the same alpha as an
    // edge, so the two bands meeting there do not add up.
    const Case cases[] = {
        {0, 15, 159}, {29, 15, 159}, {15, 0, 159}, {15, 29, 159}, {0, 0, 159}, {29, 29, 159},
        {6, 15, 255},  // the band's last column
        {7, 15, 200},  // the interior keeps its alpha
        {15, 15, 200}, {22, 22, 200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlphaAt(img, c.x, c.y), c.alpha) << "pixel (" << c.x << ", " << c.y << ")";
    EXPECT_TRUE(ColoursKept(img));
}

TEST(SoftMask, CircleStaysRoundOnAWideImageAndEllipseFollowsItsRadii)
{
    CImg circle = Plain(30, 20);
    circle.DrawSoftCircleMask(8, 1);
    // (14, 1) and (6, 9) both lie 8.51 pixels from the centre (14.5, 9.5).
    EXPECT_EQ(AlphaAt(circle, 14, 1), 95);
    // The same value beside the centre as above it shows that the 30 x 20 shape of the image does
    // not stretch the circle.
    EXPECT_EQ(AlphaAt(circle, 6, 9), 95);
    EXPECT_EQ(AlphaAt(circle, 14, 9), 200);  // in the untouched core
    EXPECT_EQ(AlphaAt(circle, 0, 0), 0);
    EXPECT_TRUE(ColoursKept(circle));

    CImg ellipse = Plain(30, 20);
    ellipse.DrawSoftEllipseMask(15, 10, 1);
    EXPECT_EQ(AlphaAt(ellipse, 0, 9), 158);
    EXPECT_EQ(AlphaAt(ellipse, 14, 0), 158);
    EXPECT_EQ(AlphaAt(ellipse, 29, 10), 158);
    // The corner is 17.33 pixels from the centre and the ellipse crosses that ray at 12.79, which
    // leaves 4.55.
    EXPECT_EQ(AlphaAt(ellipse, 0, 0), 3);  // 4.55 pixels out along its ray
    EXPECT_EQ(AlphaAt(ellipse, 14, 9), 200);
    EXPECT_TRUE(ColoursKept(ellipse));
}

TEST(SoftMask, ASinglePixelIsRewrittenByTheRoundMasks)
{
    CImg img = Plain(1, 1);
    img.DrawSoftEllipseMask(0.5f, 0.5f, 1);
    EXPECT_EQ(AlphaAt(img, 0, 0), 159);
    // A fresh image brings the alpha back to 200, so the circle mask has to write 159 itself.
    img = Plain(1, 1);
    img.DrawSoftCircleMask(0.5f, 1);
    EXPECT_EQ(AlphaAt(img, 0, 0), 159);
}

TEST(SoftMask, RejectsOtherFormatsAndEmptyImagesUnchanged)
{
    CImg grey(ImgFormat::MONOCHROME, 4, 4);
    grey.AllocBits();
    EXPECT_EQ(ThrownId([&] { grey.DrawSoftRectMask(2, 2, 1); }), IDS_UNSUPPORTED_IMAGE_FORMAT);
    EXPECT_EQ(grey.m_bits, std::vector<BYTE>(16, 0));
    CImg empty(ImgFormat::RGBA32, 0, 4);
    EXPECT_EQ(ThrownId([&] { empty.DrawSoftCircleMask(2, 1); }), IDS_UNSUPPORTED_IMAGE_FORMAT);
    CImg unallocated(ImgFormat::RGBA32, 4, 4);
    EXPECT_EQ(ThrownId([&] { unallocated.DrawSoftEllipseMask(2, 2, 1); }), IDS_UNSUPPORTED_IMAGE_FORMAT);
    // A refused image must not get pixel memory as a side effect.
    EXPECT_TRUE(unallocated.m_bits.empty());

    // Half sizes far below the image's keep the bands inside it.
    CImg small = Plain(4, 4);
    // The falloff of 7 is wider than this whole image.
    small.DrawSoftRectMask(0.5f, 0.5f, 1);
    EXPECT_TRUE(ColoursKept(small));
}

}  // namespace
