/*
 * Loads small generated JPEG files through a load task and checks the frames it leaves in its
 * image cache: their size, their colours and the orientation recorded with them. A test writes its
 * picture into a temporary folder from a function that gives one channel of one pixel, runs the
 * task to its end and then reads the results. The quadrant picture gives away a wrong turn,
 * because each corner has its own colour. The noise picture gives away a difference in how two
 * thumbnails were decoded.
 */
#include "LoadTestSupport.h"

#include "imaging/Img.h"
#include "imaging/ImgInfo.h"
#include "support/JpegWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace load_test;

namespace {

constexpr uint32_t kJpegRed = 0xFFFF0000;
constexpr uint32_t kJpegGreen = 0xFF00FF00;
constexpr uint32_t kJpegBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Quadrants of a stored picture: top left, top right, bottom left, bottom right.
constexpr uint32_t kStored[4] = {kJpegRed, kJpegGreen, kJpegBlue, kWhite};

// Splits a 64 by 32 picture at x = 32 and y = 16. Channel 0 is red, 1 green and 2 blue, taken from
// a 0xAARRGGBB value by a shift of 16, 8 or 0: x = 40, y = 5, c = 1 picks kStored[1], green, and
// gives 0xFF.
BYTE Quadrants(int x, int y, int c)
{
    const uint32_t colour = kStored[(y < 16 ? 0 : 2) + (x < 32 ? 0 : 1)];
    return static_cast<BYTE>(colour >> (16 - 8 * c));
}

// Hashes position and channel to the top byte of a product that wraps in 32 bits. The same pixel
// gives the same value on each run. The signed sum stays far inside an int here: at x = 63, y =
// 399, c = 2 it is 42285830.
BYTE Noise(int x, int y, int c)
{
    return static_cast<BYTE>((static_cast<uint32_t>(x * 7919 + y * 104729 + c * 31) * 2654435761u) >> 24);
}

// Each quadrant's centre has its colour, give or take the compression.
void ExpectQuadrants(const std::shared_ptr<CImg>& image, const uint32_t (&colours)[4])
{
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(image);
    for (int q = 0; q < 4; ++q) {
        // The centres follow the frame's own size: quadrant 1 of a 64 by 32 frame is read at (48,
        // 8), quadrant 3 of an 8 by 16 thumbnail at (6, 12).
        const int x = image->m_w * (q % 2 == 0 ? 1 : 3) / 4;
        const int y = image->m_h * (q < 2 ? 1 : 3) / 4;
        const uint32_t actual = PixelAt(*image, x, y);
        // The loop stops before shift 24, so alpha is not compared.
        for (int shift = 0; shift < 24; shift += 8) {
            const int difference = static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((colours[q] >> shift) & 0xFF);
            // Two different quadrant colours are 255 apart in some channel, so a tolerance of 48
            // cannot take one for another.
            EXPECT_LE(std::abs(difference), 48) << "quadrant " << q << std::hex << ": 0x" << actual << ", not 0x" << colours[q];
        }
    }
}

// The EXIF orientation shows the picture upright in every kind of frame and
// in the information, also where the platform cannot read it.
TEST(JpegFrameTest, ExifOrientationTurnsEveryKindOfFrame)
{
    fvt_test::CTempDir dir;
    const struct
    {
        int orientation;
        bool swapped;
        // In the order of kStored. Orientation 6 needs a quarter turn clockwise: the stored bottom
        // left, blue, comes to the top left, and the stored top left, red, to the top right.
        uint32_t shown[4];
    } cases[] = {
        {6, true, {kJpegBlue, kJpegRed, kWhite, kJpegGreen}},
        {3, false, {kWhite, kJpegBlue, kJpegGreen, kJpegRed}},
        {8, true, {kJpegGreen, kWhite, kJpegRed, kJpegBlue}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        fvt_test::CJpegSettings settings;
        settings.width = 64;
        settings.height = 32;
        settings.quality = 95;
        settings.exif = fvt_test::ExifWithOrientation(c.orientation);
        const std::wstring name = L"turned" + std::to_wstring(c.orientation) + L".jpg";
        // The first size bounds the thumbnail and the second the resized frame, both keeping the
        // proportions: 64 by 32 becomes 16 by 8 and 48 by 24.
        auto task = MakeTask(FileItemOf(dir.WriteFile(name, fvt_test::WriteJpeg(settings, &Quadrants))),
                             fvt::NEED_INFO | fvt::NEED_ORIGINAL | fvt::NEED_RESIZED | fvt::NEED_THUMBNAIL, {16, 16},
                             {48, 48});
        task->Run();

        ASSERT_FALSE(task->HasErr()) << std::filesystem::path(task->GetErr().m_text).string();
        const CImgCacheSet& images = task->m_images;
        const SIZE upright = c.swapped ? SIZE{32, 64} : SIZE{64, 32};
        EXPECT_EQ((SIZE{images.m_info->m_width, images.m_info->m_height}), upright);
        // The information keeps the orientation the file gave, although its width and height are
        // already those of the upright picture.
        EXPECT_EQ(images.m_info->m_frameInfos.at(0)->m_orientation, c.orientation);
        EXPECT_EQ(SizeOf(images.m_original.GetFrame(0)), upright);
        EXPECT_EQ(SizeOf(images.m_resized.GetFrame(0)), c.swapped ? (SIZE{24, 48}) : (SIZE{48, 24}));
        EXPECT_EQ(SizeOf(images.m_thumbnail.GetFrame(0)), c.swapped ? (SIZE{8, 16}) : (SIZE{16, 8}));
        ExpectQuadrants(images.m_original.GetFrame(0), c.shown);
        ExpectQuadrants(images.m_resized.GetFrame(0), c.shown);
        ExpectQuadrants(images.m_thumbnail.GetFrame(0), c.shown);
    }
}

TEST(JpegFrameTest, ADamagedExifBlockLoadsUpright)
{
    fvt_test::CTempDir dir;
    fvt_test::CJpegSettings settings;
    settings.width = 64;
    settings.height = 32;
    settings.quality = 95;
    // Thirteen bytes cannot hold a TIFF header of 8, an entry count of 2 and an entry of 12, so no
    // whole orientation entry is left and the load falls back to 1.
    settings.exif = fvt_test::ExifWithOrientation(6).substr(0, 13);
    auto task = MakeTask(FileItemOf(dir.WriteFile(L"damaged.jpg", fvt_test::WriteJpeg(settings, &Quadrants))),
                         fvt::NEED_INFO | fvt::NEED_ORIGINAL);
    task->Run();

    ASSERT_FALSE(task->HasErr()) << std::filesystem::path(task->GetErr().m_text).string();
    EXPECT_EQ(task->m_images.m_info->m_frameInfos.at(0)->m_orientation, 1);
    EXPECT_EQ(SizeOf(task->m_images.m_original.GetFrame(0)), (SIZE{64, 32}));
    ExpectQuadrants(task->m_images.m_original.GetFrame(0), kStored);
}

// The resized frame decodes reduced between the making of the full-size
// source and the thumbnail's reading of it.
TEST(JpegFrameTest, ResizedAndThumbnailInOneTaskGiveTheThumbnailOfItsOwn)
{
    fvt_test::CTempDir dir;
    fvt_test::CJpegSettings settings;
    settings.width = 64;
    settings.height = 400;
    const std::wstring path = dir.WriteFile(L"noise.jpg", fvt_test::WriteJpeg(settings, &Noise));
    // The thumbnail box of 400 by 400 leaves the picture at its full size, while 30 by 200 asks
    // for less than half of it. A thumbnail taken from the reduced decode would therefore have
    // lost detail.
    auto both = MakeTask(FileItemOf(path), fvt::NEED_INFO | fvt::NEED_RESIZED | fvt::NEED_THUMBNAIL, {400, 400}, {30, 200});
    both->Run();
    auto alone = MakeTask(FileItemOf(path), fvt::NEED_INFO | fvt::NEED_THUMBNAIL, {400, 400}, {30, 200});
    alone->Run();

    ASSERT_FALSE(both->HasErr());
    ASSERT_FALSE(alone->HasErr());
    EXPECT_TRUE(both->m_images.m_resized.HasFrame(0));
    const std::shared_ptr<CImg> thumbnail = both->m_images.m_thumbnail.GetFrame(0);
    const std::shared_ptr<CImg> own = alone->m_images.m_thumbnail.GetFrame(0);
    ASSERT_EQ(SizeOf(thumbnail), (SIZE{64, 400}));
    ASSERT_EQ(SizeOf(own), (SIZE{64, 400}));
    // The size alone would also match a reduced frame enlarged again, so the pixels are compared
    // too.
    EXPECT_TRUE(thumbnail->m_bits == own->m_bits);
}

}  // namespace
