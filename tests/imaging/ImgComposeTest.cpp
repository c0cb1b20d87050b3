/*
 * Checks how CImg scales, turns, composes and blends pictures, using ones small or regular enough
 * that the expected pixels can be worked out by hand. Most tests make single-colour pictures with
 * Solid, run one CImg operation and examine the result with PixelAt or by counting the pixels of a
 * colour. For composing, Frame packs the arguments and a test adds the earlier pictures its
 * disposal needs. Rectangles leave out their right and bottom edges, which the expected pixel
 * counts rely on.
 */
#include "ImagingTestUtil.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include "imaging/ImgCompose.h"

#include <gtest/gtest.h>

#include <cstring>

using fvt_test::ThrownId;
using fvt_test::PixelAt;
using namespace fvt_test::colors;

namespace {

CImg Solid(int width, int height, uint32_t argb)
{
    CImg img(ImgFormat::RGBA32, width, height);
    // The colour and the alpha go in separately: 0x8000FF00 is split into colour 0x00FF00 and
    // alpha 0x80.
    img.FillColor(argb & 0xFFFFFF, static_cast<BYTE>(argb >> 24));
    return img;
}

// Counts the pixels of an RGBA32 image that hold the colour.
int CountPixels(const CImg& img, uint32_t argb)
{
    int count = 0;
    for (int y = 0; y < img.m_h; ++y)
        for (int x = 0; x < img.m_w; ++x)
            count += PixelAt(img, x, y) == argb;
    return count;
}

// As a macro it reports a failure at the line of the test that uses it, which a helper function
// would not.
#define EXPECT_ARGB(img, x, y, argb) EXPECT_EQ(PixelAt(img, x, y), argb) << "pixel (" << (x) << ", " << (y) << ")"

TEST(ImgTransform, ScalesFirstWhenReducingAndTurnsTheResolution)
{
    CImg source(ImgFormat::RGB24, 400, 300);
    source.AllocBits();
    source.m_dpiX = 72;
    source.m_dpiY = 72;
    source.m_cc = std::make_shared<CColorContext>();
    source.m_cc->SetExifColorSpace(2);
    CImg dest(ImgFormat::RGBA32, 0, 0);
    // The target size is the one after the turn. Before it the picture is 200 x 150, half of 400 x
    // 300, so the resolution halves too, from 72 to 36. The destination starts as RGBA32 and has
    // to take over the source's format.
    CImg::Transform(dest, source, 150, 200, WICBitmapInterpolationModeFant, WICBitmapTransformRotate90);
    EXPECT_EQ(dest.m_format, ImgFormat::RGB24);
    EXPECT_EQ(dest.m_w, 150);
    EXPECT_EQ(dest.m_h, 200);
    EXPECT_DOUBLE_EQ(dest.m_dpiX, 36);
    EXPECT_DOUBLE_EQ(dest.m_dpiY, 36);
    ASSERT_TRUE(dest.m_cc);
    // The colour context must be a copy with the same values, not the source's own object.
    EXPECT_NE(dest.m_cc, source.m_cc);
    EXPECT_EQ(dest.m_cc->m_exifColorSpace, 2u);

    // With different resolutions each axis has to follow its own scale: the width doubles, so 72
    // becomes 144, while the height stays at 300 and keeps its 144.
    source.m_dpiY = 144;
    CImg::Transform(dest, source, 800, 300, WICBitmapInterpolationModeFant, WICBitmapTransformRotate0);
    EXPECT_EQ(dest.m_w, 800);
    EXPECT_DOUBLE_EQ(dest.m_dpiX, 144);
    EXPECT_DOUBLE_EQ(dest.m_dpiY, 144);
}

TEST(ImgTransform, RotatesAndFlipsPixels)
{
    CImg source = Solid(2, 1, kRed);
    std::memcpy(&source.m_bits[4], &kBlue, 4);
    CImg dest(ImgFormat::RGBA32, 0, 0);
    // A clockwise quarter turn brings the left pixel to the top, so red ends up above blue.
    CImg::Transform(dest, source, 1, 2, WICBitmapInterpolationModeNearestNeighbor, WICBitmapTransformRotate90);
    ASSERT_EQ(dest.m_w, 1);
    ASSERT_EQ(dest.m_h, 2);
    EXPECT_ARGB(dest, 0, 0, kRed);
    EXPECT_ARGB(dest, 0, 1, kBlue);

    CImg::Transform(dest, source, 2, 1, WICBitmapInterpolationModeNearestNeighbor,
                    WICBitmapTransformFlipHorizontal);
    EXPECT_ARGB(dest, 0, 0, kBlue);
    EXPECT_ARGB(dest, 1, 0, kRed);
}

// A picture is copied a band of rows at a time: every row of a tall one
// arrives once and in its place, through a flip and through a halving.
TEST(ImgTransform, EveryRowOfATallPictureArrivesInItsPlace)
{
    constexpr int kWidth = 300;
    constexpr int kHeight = 203;
    CImg source(ImgFormat::RGBA32, kWidth, kHeight);
    source.AllocBits();
    for (int y = 0; y < kHeight; ++y)
        std::memset(source.m_bits.data() + static_cast<size_t>(source.GetStride()) * y, y, source.GetStride());
    const auto rowValue = [](const CImg& img, int y) {
        const BYTE* row = img.m_bits.data() + static_cast<size_t>(img.GetStride()) * y;
        // Stops at the width times four bytes, leaving any padding of the row out of the
        // comparison. A row mixed from several source rows gives -1, which matches no expected
        // value.
        for (int x = 1; x < img.m_w * 4; ++x) {
            if (row[x] != row[0])
                return -1;
        }
        return static_cast<int>(row[0]);
    };

    CImg flipped(ImgFormat::RGBA32, 0, 0);
    CImg::Transform(flipped, source, kWidth, kHeight, WICBitmapInterpolationModeNearestNeighbor,
                    WICBitmapTransformFlipVertical);
    ASSERT_EQ(flipped.m_h, kHeight);
    for (int y = 0; y < kHeight; ++y)
        ASSERT_EQ(rowValue(flipped, y), kHeight - 1 - y) << "row " << y;

    CImg halved(ImgFormat::RGBA32, 0, 0);
    // 203 rows to 101 is a step of about 2.01, so the excess stays below one row to the end: row
    // 100 starts at 200.99, still within the pair 200 and 201. Either row of a pair is accepted,
    // because the test does not fix where in the pair the sample is taken.
    CImg::Transform(halved, source, kWidth / 2, 101, WICBitmapInterpolationModeNearestNeighbor,
                    WICBitmapTransformRotate0);
    ASSERT_EQ(halved.m_h, 101);
    for (int y = 0; y < halved.m_h; ++y) {
        const int value = rowValue(halved, y);
        ASSERT_TRUE(value == 2 * y || value == 2 * y + 1) << "row " << y << " holds source row " << value;
    }
}

CComposeArgs Frame(const CImg& frame, RECT rect, ImgDisposal previousDisposal)
{
    CComposeArgs args;
    // Only the address is kept, so the frame must outlive the returned arguments.
    args.frame = &frame;
    args.frameRect = rect;
    args.previousDisposal = previousDisposal;
    return args;
}

TEST(ImgCompose, TheFirstFrameIsDrawnOverTransparentBlack)
{
    const CImg frame = Solid(2, 2, kRed);
    CImg canvas(ImgFormat::RGBA32, 4, 4);
    // The canvas has a size but no pixels yet; ComposeFrame allocates them. Two by two of its 16
    // pixels turn red and 12 stay clear.
    EXPECT_TRUE(canvas.ComposeFrame(Frame(frame, {1, 1, 3, 3}, DISPOSAL_UNDEFINED)));
    EXPECT_EQ(CountPixels(canvas, kRed), 4);
    EXPECT_EQ(CountPixels(canvas, kClear), 12);
    EXPECT_ARGB(canvas, 2, 2, kRed);
}

TEST(ImgCompose, BackgroundDisposalFillsExactlyThePreviousRectangle)
{
    const CImg previous = Solid(30, 30, kRed);
    const CImg frame = Solid(1, 1, kGreen);
    CImg canvas(ImgFormat::RGBA32, 30, 30);
    CComposeArgs args = Frame(frame, {0, 0, 1, 1}, DISPOSAL_BACKGROUND);
    // The rectangle covers 10 to 19 on both axes, 100 pixels, so (20, 20) just outside it must
    // still show the previous picture. The new frame is drawn at (0, 0), away from it, and does
    // not disturb the count.
    args.previousRect = {10, 10, 20, 20};
    args.background = kBlue;
    args.previous = &previous;
    EXPECT_TRUE(canvas.ComposeFrame(args));
    EXPECT_EQ(CountPixels(canvas, kBlue), 100);
    EXPECT_ARGB(canvas, 10, 10, kBlue);
    EXPECT_ARGB(canvas, 20, 20, kRed);
    EXPECT_ARGB(canvas, 0, 0, kGreen);
}

TEST(ImgCompose, PreviousDisposalRestoresThePictureBeforeThePreviousOne)
{
    const CImg beforePrevious = Solid(3, 3, kBlue);
    const CImg previous = Solid(3, 3, kRed);
    const CImg frame = Solid(1, 1, kGreen);
    CImg canvas(ImgFormat::RGBA32, 3, 3);
    CComposeArgs args = Frame(frame, {2, 2, 3, 3}, DISPOSAL_PREVIOUS);
    args.previous = &previous;
    args.beforePrevious = &beforePrevious;
    EXPECT_TRUE(canvas.ComposeFrame(args));
    // The red previous picture must be gone entirely: eight pixels come from the one before it and
    // the ninth from the new frame.
    EXPECT_EQ(CountPixels(canvas, kBlue), 8);
    EXPECT_ARGB(canvas, 2, 2, kGreen);

    // Without a picture before the previous one: transparent black.
    args.beforePrevious = nullptr;
    CImg second(ImgFormat::RGBA32, 3, 3);
    EXPECT_TRUE(second.ComposeFrame(args));
    EXPECT_EQ(CountPixels(second, kClear), 8);
}

TEST(ImgCompose, NonComposeReturnsFalseForAFrameCoveringTheCanvas)
{
    const CImg previous = Solid(2, 2, kRed);
    const CImg whole = Solid(2, 2, kGreen);
    CImg canvas(ImgFormat::RGBA32, 2, 2);
    CComposeArgs args = Frame(whole, {0, 0, 2, 2}, DISPOSAL_NON_COMPOSE);
    args.previous = &previous;
    EXPECT_FALSE(canvas.ComposeFrame(args));
    // False means nothing was composed, and the canvas is not even given pixels.
    EXPECT_TRUE(canvas.m_bits.empty());

    const CImg part = Solid(1, 1, kGreen);
    args = Frame(part, {1, 0, 2, 1}, DISPOSAL_NON_COMPOSE);
    args.previous = &previous;
    EXPECT_TRUE(canvas.ComposeFrame(args));
    // The other three pixels are clear rather than red: this disposal does not carry the previous
    // picture over, although one is passed.
    EXPECT_EQ(CountPixels(canvas, kClear), 3);
    EXPECT_ARGB(canvas, 1, 0, kGreen);
}

TEST(ImgCompose, AFrameOfAnotherSizeIsScaledToItsRectangle)
{
    const CImg frame = Solid(1, 1, kGreen);
    CImg canvas(ImgFormat::RGBA32, 4, 4);
    EXPECT_TRUE(canvas.ComposeFrame(Frame(frame, {0, 0, 3, 2}, DISPOSAL_NONE)));
    EXPECT_EQ(CountPixels(canvas, kGreen), 6);
    EXPECT_ARGB(canvas, 2, 1, kGreen);
}

TEST(ImgCompose, AReplacingFrameTakesItsRectangleWithItsOwnAlpha)
{
    const CImg previous = Solid(2, 1, kRed);
    const CImg frame = Solid(1, 1, 0x8000FF00);
    CImg canvas(ImgFormat::RGBA32, 2, 1);
    CComposeArgs args = Frame(frame, {0, 0, 1, 1}, DISPOSAL_NONE);
    args.previous = &previous;
    // Blending this half transparent green over opaque red would give an opaque mixture; replacing
    // keeps the frame's alpha of 0x80.
    args.replace = true;
    EXPECT_TRUE(canvas.ComposeFrame(args));
    EXPECT_ARGB(canvas, 0, 0, 0x8000FF00u);
    EXPECT_ARGB(canvas, 1, 0, kRed);
}

TEST(ImgCompose, RejectsAnotherFormatAndAnEmptyCanvas)
{
    const CImg rgb(ImgFormat::RGB24, 1, 1);
    CImg canvas(ImgFormat::RGBA32, 2, 2);
    EXPECT_EQ(ThrownId([&] {
                  canvas.ComposeFrame(Frame(rgb, {0, 0, 1, 1}, DISPOSAL_NONE));
              }),
              IDS_UNSUPPORTED_IMAGE_FORMAT);
    const CImg frame = Solid(1, 1, kRed);
    CImg empty(ImgFormat::RGBA32, 0, 3);
    EXPECT_EQ(ThrownId([&] { empty.ComposeFrame(Frame(frame, {0, 0, 1, 1}, DISPOSAL_NONE)); }), IDS_INVALID_IMAGE_SIZE);
    const CImg other = Solid(3, 3, kRed);
    EXPECT_EQ(ThrownId([&] { canvas.CopyPixelsFrom(other); }), IDS_INVALID_IMAGE_SIZE);
    // This source differs in size as well as format, so the expected error also fixes the order of
    // the checks: format before size.
    EXPECT_EQ(ThrownId([&] { canvas.CopyPixelsFrom(rgb); }), IDS_UNSUPPORTED_IMAGE_FORMAT);
}

// A hand-made animation on a 4 x 1 screen: the first frame fills it, the
// second covers pixel 1 and is disposed to the previous picture, the third
// covers pixel 2 and is disposed to the background; a fourth, half
// transparent frame shows what the disposals left.
TEST(ImgCompose, AnAnimationFollowsEachFramesDisposal)
{
    struct CStep
    {
        CImg frame;
        RECT rect;
        ImgDisposal disposal;  // the frame's own, applied before the next frame
    };
    const CStep steps[] = {
        {Solid(4, 1, kRed), {0, 0, 4, 1}, DISPOSAL_NONE},
        {Solid(1, 1, kGreen), {1, 0, 2, 1}, DISPOSAL_PREVIOUS},
        {Solid(1, 1, kBlue), {2, 0, 3, 1}, DISPOSAL_BACKGROUND},
        {Solid(1, 1, 0x80FFFFFF), {3, 0, 4, 1}, DISPOSAL_NONE},
    };
    // Row 2 is red again at pixel 1 because the second frame was undone by going back to picture
    // 0. In row 3 the blue pixel has been cleared, and white at alpha 128 over opaque red leaves
    // red at 255 and gives green and blue 255 * 128 / 255 = 128, hence 0xFFFF8080.
    const uint32_t expected[][4] = {
        {kRed, kRed, kRed, kRed},
        {kRed, kGreen, kRed, kRed},
        {kRed, kRed, kBlue, kRed},
        {kRed, kRed, kClear, 0xFFFF8080},
    };
    std::vector<std::shared_ptr<CImg>> pictures;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // A frame's disposal takes effect when the next one is composed, so step i passes the
        // disposal and rectangle of step i - 1. The first step has no predecessor.
        CComposeArgs args = Frame(steps[i].frame, steps[i].rect, i ? steps[i - 1].disposal : DISPOSAL_UNDEFINED);
        if (i)
            args.previousRect = steps[i - 1].rect;
        // These are plain pointers into pictures, whose shared pointers keep the earlier canvases
        // alive for as long as they are needed.
        args.previous = i ? pictures[i - 1].get() : nullptr;
        args.beforePrevious = i > 1 ? pictures[i - 2].get() : nullptr;
        auto canvas = std::make_shared<CImg>(ImgFormat::RGBA32, 4, 1);
        ASSERT_TRUE(canvas->ComposeFrame(args));
        for (int x = 0; x < 4; ++x)
            EXPECT_ARGB(*canvas, x, 0, expected[i][x]);
        pictures.push_back(canvas);
    }
}

TEST(ImgOverlay, BlendsByWhereTheAlphaBytesAre)
{
    struct Case
    {
        const char* name;
        ImgFormat canvasFormat;
        std::vector<BYTE> canvas;
        ImgFormat imageFormat;
        std::vector<BYTE> image;
        std::vector<BYTE> expected;
    };
    // Where the canvas has no alpha, the image's alpha weighs directly against 255: at 51, red 255
    // keeps 255 * 204 / 255 = 204 and green gains 51. An image without alpha counts as opaque and
    // sets the canvas's alpha to 255. Over a fully clear canvas the image's colour and alpha
    // arrive unchanged.
    const Case cases[] = {
        {"half over clear", ImgFormat::RGBA32, {0, 0, 0, 0}, ImgFormat::RGBA32, {10, 20, 30, 128}, {10, 20, 30, 128}},
        // d = (128 * 255) >> 8 = 127, e = 255.
        {"half over opaque", ImgFormat::RGBA32, {200, 0, 100, 255}, ImgFormat::RGBA32, {0, 200, 100, 128},
         {(200 * 127) / 255, (200 * 128) / 255, (100 * 128 + 100 * 127) / 255, 255}},
        {"clear changes nothing", ImgFormat::RGBA32, {1, 2, 3, 4}, ImgFormat::RGBA32, {9, 9, 9, 0}, {1, 2, 3, 4}},
        {"opaque replaces", ImgFormat::RGBA32, {1, 2, 3, 4}, ImgFormat::RGBA32, {9, 8, 7, 255}, {9, 8, 7, 255}},
        {"rgb on rgba", ImgFormat::RGBA32, {1, 2, 3, 4}, ImgFormat::RGB24, {9, 8, 7}, {9, 8, 7, 255}},
        {"rgba on rgb", ImgFormat::RGB24, {255, 0, 0}, ImgFormat::RGBA32, {0, 255, 0, 51},
         {255 * 204 / 255, 255 * 51 / 255, 0}},
        {"cmyk on cmyka", ImgFormat::CMYKA40, {1, 2, 3, 4, 5}, ImgFormat::CMYK32, {9, 8, 7, 6}, {9, 8, 7, 6, 255}},
        {"cmyka on cmyk", ImgFormat::CMYK32, {0, 0, 0, 0}, ImgFormat::CMYKA40, {255, 0, 0, 0, 102}, {102, 0, 0, 0}},
        {"cmyka on cmyka", ImgFormat::CMYKA40, {0, 0, 0, 0, 0}, ImgFormat::CMYKA40, {4, 3, 2, 1, 7}, {4, 3, 2, 1, 7}},
        {"grey on grey", ImgFormat::MONOCHROME, {1}, ImgFormat::MONOCHROME, {77}, {77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImg canvas(c.canvasFormat, 1, 1);
        canvas.AllocBits();
        std::copy(c.canvas.begin(), c.canvas.end(), canvas.m_bits.begin());
        CImg image(c.imageFormat, 1, 1);
        image.AllocBits();
        std::copy(c.image.begin(), c.image.end(), image.m_bits.begin());
        canvas.Overlay(image, 0, 0);
        // Compares only the bytes of the one pixel, as the buffer may be longer than that.
        EXPECT_EQ(std::vector<BYTE>(canvas.m_bits.begin(), canvas.m_bits.begin() + c.expected.size()), c.expected);
    }
}

TEST(ImgOverlay, ClipsToTheCanvasAndRejectsOtherColourGroups)
{
    CImg canvas = Solid(3, 2, kRed);
    // At x = 3 the image starts just past the last column, so nothing may change.
    canvas.Overlay(Solid(2, 2, kGreen), 3, 0);
    EXPECT_EQ(CountPixels(canvas, kRed), 6);
    // Only the image's top left pixel falls on the canvas, at (2, 1); the rest lies beyond the
    // right and bottom edges.
    canvas.Overlay(Solid(2, 3, kGreen), 2, 1);
    EXPECT_EQ(CountPixels(canvas, kGreen), 1);
    EXPECT_ARGB(canvas, 2, 1, kGreen);
    // A negative position cuts off the image's first row and column, leaving its pixel (1, 1) to
    // land on (0, 0).
    canvas.Overlay(Solid(2, 2, kBlue), -1, -1);
    EXPECT_ARGB(canvas, 0, 0, kBlue);
    EXPECT_EQ(CountPixels(canvas, kBlue), 1);

    CImg grey(ImgFormat::MONOCHROME, 1, 1);
    grey.AllocBits();
    EXPECT_EQ(ThrownId([&] { canvas.Overlay(grey, 0, 0); }), IDS_UNSUPPORTED_IMAGE_FORMAT);
    CImg binary(ImgFormat::BINARY, 1, 1);
    binary.AllocBits();
    EXPECT_EQ(ThrownId([&] { grey.Overlay(binary, 0, 0); }), IDS_UNSUPPORTED_IMAGE_FORMAT);
}

TEST(ImgOverlay, FillRectClipsAndTransparencyLooksAtAlphaFormatsOnly)
{
    CImg canvas = Solid(3, 3, kRed);
    EXPECT_FALSE(canvas.HasTransparency());
    // Clipped to the canvas, this leaves row 2 with its three pixels.
    canvas.FillRect({-5, 2, 9, 9}, kGreen);
    EXPECT_EQ(CountPixels(canvas, kGreen), 3);
    // This rectangle has no width and the next one ends at the canvas's corner without entering
    // it, so the count stays at 3.
    canvas.FillRect({1, 1, 1, 3}, kGreen);
    canvas.FillRect({-3, -3, 0, 0}, kGreen);
    EXPECT_EQ(CountPixels(canvas, kGreen), 3);
    // The fill stores the alpha as given instead of blending it, and 254 is already enough to
    // count as transparent.
    canvas.FillRect({0, 0, 1, 1}, 0xFE000000);
    EXPECT_TRUE(canvas.HasTransparency());

    CImg rgb(ImgFormat::RGB24, 2, 2);
    rgb.AllocBits();
    EXPECT_FALSE(rgb.HasTransparency());
    EXPECT_EQ(ThrownId([&] { rgb.FillRect({0, 0, 1, 1}, 0); }), IDS_UNSUPPORTED_IMAGE_FORMAT);
    CImg cmyka(ImgFormat::CMYKA40, 2, 1);
    const BYTE opaque[5] = {0, 0, 0, 0, 255};
    cmyka.FillPixel(opaque, 5);
    EXPECT_FALSE(cmyka.HasTransparency());
    // With five bytes per pixel, byte 9 is the alpha of the second and last pixel, so the search
    // has to reach the end of the row.
    cmyka.m_bits[9] = 254;
    EXPECT_TRUE(cmyka.HasTransparency());
}

}  // namespace
