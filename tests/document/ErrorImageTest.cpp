/*
 * Loads files that cannot be decoded or opened and checks the placeholder pictures that take the
 * place of their images. A load task is built for a temporary file, run directly, and its image
 * set examined: the information, the original, the thumbnail and the resized picture, with the
 * error record beside each picture. The last test calls the drawing function itself and looks at
 * single pixels.
 */
#include "LoadTestSupport.h"
#include "resources/strings/document.h"

#include "document/ErrorImage.h"
#include "imaging/Img.h"
#include "imaging/ImgInfo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace load_test;

namespace {

// Opaque, with 0x64 in each colour channel; the text test compares one channel with that value.
constexpr uint32_t kPlaceholderGrey = 0xFF646464;

TEST(ErrorImageTest, PlaceholderStandsForTheKnownSize)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(L"bad.jpg", "not an image");
    const struct
    {
        // The size in the target's information before the load; zero by zero means that none is
        // known and the default box is used.
        SIZE known;
        SIZE pixels;  // ErrImgSize 400 by 400, never enlarged
        // The size reported for the image. For 4000 by 3000 the pixels shrink by ten to 400 by
        // 300, yet the full size is still reported, so a failed load does not change the known
        // dimensions.
        SIZE shown;
        // Scaled from the pixels: 400 by 300 halves to 200 by 150, while 100 by 50 already fits
        // and is not enlarged.
        SIZE resized;  // FIT into 200 by 200
    } cases[] = {
        {{0, 0}, {400, 400}, {400, 400}, {200, 200}},
        {{100, 50}, {100, 50}, {100, 50}, {100, 50}},
        {{4000, 3000}, {400, 300}, {4000, 3000}, {200, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.known);
        auto task = MakeTask(FileItemOf(path), fvt::NEED_ORIGINAL | fvt::NEED_THUMBNAIL | fvt::NEED_RESIZED);
        // What an earlier information read left in the target.
        task->m_images.m_info = std::make_shared<CImgInfo>();
        // The size has to be in place before the run, since the placeholder is shaped by it.
        task->m_images.m_info->m_width = c.known.cx;
        task->m_images.m_info->m_height = c.known.cy;
        task->Run();

        const CImgCacheSet& images = task->m_images;
        EXPECT_EQ(images.m_info->m_width, c.shown.cx);
        EXPECT_EQ(images.m_info->m_height, c.shown.cy);
        const CImgFrames::Slot original = images.m_original.GetSlot(0);
        // A placeholder slot holds both a picture and an error; a slot with a picture alone would
        // pass for a real image.
        ASSERT_TRUE(original && original->m_img && original->m_err);
        EXPECT_EQ(SizeOf(original->m_img), c.pixels);
        // The original's record takes the reported size, not that of its pixels: 4000 by 3000
        // against 400 by 300 in the last case.
        EXPECT_EQ(original->m_err->m_size, c.shown);
        const CImgFrames::Slot resized = images.m_resized.GetSlot(0);
        ASSERT_TRUE(resized && resized->m_img && resized->m_err);
        EXPECT_EQ(SizeOf(resized->m_img), c.resized);
        EXPECT_EQ(resized->m_err->m_size, c.resized);
        // Each kind records its own size, so none looks stale to the scheduler.
        const CImgFrames::Slot thumbnail = images.m_thumbnail.GetSlot(0);
        // The table gives no thumbnail size, so its record is compared with the picture's own
        // pixels.
        ASSERT_TRUE(thumbnail && thumbnail->m_img && thumbnail->m_err);
        EXPECT_EQ(thumbnail->m_err->m_size, SizeOf(thumbnail->m_img));
        // Frame bounds describe the pixels that exist, so the last case has a right edge of 400
        // beside an information width of 4000.
        EXPECT_EQ(images.m_info->m_frameInfos.at(0)->m_bounds.right, c.pixels.cx);
    }
}

// With no picture asked for, a failed load draws none: the error goes into the information and the
// three picture sets stay empty.
TEST(ErrorImageTest, InformationAloneKeepsOnlyTheError)
{
    fvt_test::CTempDir dir;
    auto task = MakeTask(FileItemOf(dir.WriteFile(L"bad.png", "nothing")), fvt::NEED_INFO);
    task->Run();
    EXPECT_EQ(task->m_images.m_info->m_err.m_id, IDS_FAILED_LOAD_IMAGE);
    EXPECT_FALSE(task->m_images.m_original.HasFrame(0));
    EXPECT_FALSE(task->m_images.m_thumbnail.HasFrame(0));
    EXPECT_FALSE(task->m_images.m_resized.HasFrame(0));
}

// Files that fail alike show one shared picture of each kind, whatever their
// names (which their error records keep); another error is drawn anew.
TEST(ErrorImageTest, PlaceholdersOfTheSameErrorAndSizeAreShared)
{
    fvt_test::CTempDir dir;
    const auto firstFile = FileItemOf(dir.WriteFile(L"bad.jpg", "not an image"));
    // The content differs from the first file's too, so sharing cannot rest on equal bytes.
    const auto secondFile = FileItemOf(dir.WriteFile(L"other.jpg", "not an image either"));
    // A file gone since it was listed cannot even be opened.
    const std::wstring gonePath = dir.WriteFile(L"gone.jpg", "not an image");
    const auto goneFile = FileItemOf(gonePath);
    ASSERT_TRUE(::DeleteFileW(gonePath.c_str()));
    const INT32 flags = fvt::NEED_ORIGINAL | fvt::NEED_THUMBNAIL | fvt::NEED_RESIZED;
    auto first = MakeTask(firstFile, flags);
    auto second = MakeTask(secondFile, flags);
    auto other = MakeTask(goneFile, flags);
    // The order matters: the first task's pictures exist by the time the second runs, and the
    // second has to pick them up.
    for (const auto& task : {first, second, other})
        task->Run();
    // The error texts name their files and so differ, which means pictures cannot be shared by
    // comparing the whole text.
    EXPECT_NE(first->GetErr().m_text.find(L"bad.jpg"), std::wstring::npos);
    EXPECT_NE(second->GetErr().m_text.find(L"other.jpg"), std::wstring::npos);
    EXPECT_EQ(first->m_images.m_info->m_err.m_text, first->GetErr().m_text);

    const auto kinds = {&CImgCacheSet::m_original, &CImgCacheSet::m_thumbnail, &CImgCacheSet::m_resized};
    for (CImgFrames CImgCacheSet::*kind : kinds) {
        const std::shared_ptr<CImg> shared = (first->m_images.*kind).GetFrame(0);
        ASSERT_TRUE(shared);
        // Pointers are compared, not pixels: an equal picture drawn a second time would fail.
        EXPECT_EQ((second->m_images.*kind).GetFrame(0), shared);
        EXPECT_NE((other->m_images.*kind).GetFrame(0), shared);
    }
    // The thumbnail is scaled from the drawn picture, not drawn at its size.
    EXPECT_NE(first->m_images.m_thumbnail.GetFrame(0), first->m_images.m_original.GetFrame(0));
}

TEST(ErrorImageTest, DrawsTheTextOnGrey)
{
    const CSimpleFontSetting font(L"Liberation Sans", 0, 0);
    // Empty text leaves the bare background, so every pixel can be checked exactly.
    const std::shared_ptr<CImg> plain = fvt::DrawErrorImage(L"", font, {60, 40});
    ASSERT_EQ(SizeOf(plain), (SIZE{60, 40}));
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(PixelAt(*plain, x, y), kPlaceholderGrey) << x << "," << y;
    }

    const std::shared_ptr<CImg> text = fvt::DrawErrorImage(L"Broken", font, {240, 120});
    int lighter = 0;
    for (int y = 0; y < 120; ++y) {
        // Counts pixels whose lowest channel is above the background's 0x64. How many there are
        // depends on the font, so the test asks just for more than none.
        for (int x = 0; x < 240; ++x)
            lighter += (PixelAt(*text, x, y) & 0xFF) > 0x64;
    }
    EXPECT_GT(lighter, 0);
    // The corner stays grey: the text does not reach it, and the background is not tinted.
    EXPECT_EQ(PixelAt(*text, 0, 0), kPlaceholderGrey);
}

}  // namespace
