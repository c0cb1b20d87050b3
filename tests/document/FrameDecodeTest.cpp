#include "LoadTestSupport.h"

#include "document/Target.h"
#include "imaging/DecodeArena.h"
#include "imaging/Img.h"
#include "imaging/ImgInfo.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace load_test;

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

std::string ThreeFrameAnimation()
{
    return fvt_test::WritePng(
        {fvt_test::SolidFrame(20, 10, kRed), fvt_test::SolidFrame(20, 10, kGreen), fvt_test::SolidFrame(20, 10, kBlue)});
}

TEST(FrameDecodeTest, AnimationFramesAreComposedAtTheScreenSize)
{
    fvt_test::CTempDir dir;
    auto task = MakeTask(FileItemOf(dir.WriteFile(L"anim.png", ThreeFrameAnimation())),
                         fvt::NEED_INFO | fvt::NEED_THUMBNAIL);
    task->m_frameEnd = 3;
    task->Run();

    ASSERT_FALSE(task->HasErr()) << std::filesystem::path(task->GetErr().m_text).string();
    const CImgCacheSet& images = task->m_images;
    EXPECT_TRUE(images.m_info->m_compose);
    EXPECT_EQ(images.m_info->m_frames, 3);
    const uint32_t colours[] = {kRed, kGreen, kBlue};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // An animation keeps its full frames: the next frame is drawn over them.
        const std::shared_ptr<CImg> frame = images.m_original.GetFrame(i);
        ASSERT_EQ(SizeOf(frame), (SIZE{20, 10}));
        EXPECT_EQ(PixelAt(*frame, 10, 5), colours[i]);
        // Smaller than the box: the thumbnail keeps the image's size.
        EXPECT_EQ(SizeOf(images.m_thumbnail.GetFrame(i)), (SIZE{20, 10}));
    }
}

// The Resized frame a thumbnail task makes on occasion comes from the same
// decode: a full one, or a scaled JPEG decode at least as large; a scaled
// decode smaller than it makes none.
TEST(FrameDecodeTest, ResizedOnOccasionFromTheThumbnailsDecodeWhenItCoversIt)
{
    fvt_test::CTempDir dir;
    const struct
    {
        const wchar_t* name;
        std::string bytes;
        SIZE resizeBox;
        SIZE thumbnail;
        SIZE resized;  // {} for none
    } cases[] = {
        {L"big.png", fvt_test::WritePng({fvt_test::SolidFrame(800, 600, kGreen)}), {400, 400}, {100, 75}, {400, 300}},
        // Decoded at an eighth, 100 x 75: too small for the cell.
        {L"big.jpg", EncodeJpeg(800, 600, 0x00FF00), {400, 400}, {100, 75}, {}},
        // Decoded at an eighth, 200 x 150: the cell's 80 x 60 comes from it.
        {L"large.jpg", EncodeJpeg(1600, 1200, 0x00FF00), {80, 80}, {100, 75}, {80, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::filesystem::path(c.name).string());
        auto task = MakeTask(FileItemOf(dir.WriteFile(c.name, c.bytes)),
                             fvt::NEED_THUMBNAIL | fvt::NEED_RESIZED_IF | fvt::LOW_QUALITY, {100, 100}, c.resizeBox);
        task->Run();

        ASSERT_FALSE(task->HasErr()) << std::filesystem::path(task->GetErr().m_text).string();
        EXPECT_EQ(SizeOf(task->m_images.m_thumbnail.GetFrame(0)), c.thumbnail);
        EXPECT_FALSE(task->m_images.m_info->m_frameInfos.at(0)->m_lq);
        const std::shared_ptr<CImg> resized = task->m_images.m_resized.GetFrame(0);
        EXPECT_EQ(resized != nullptr, c.resized.cx != 0);
        if (resized) {
            EXPECT_EQ(SizeOf(resized), c.resized);
            EXPECT_EQ(PixelAt(*resized, c.resized.cx / 2, c.resized.cy / 2) & 0xFFF0F0F0, 0xFF00F000u);
        }
        EXPECT_FALSE(task->m_images.m_original.HasFrame(0));
    }
}

// A range past the file's last frame decodes the frames there are; the ones
// past the end are neither errors nor slots.
TEST(FrameDecodeTest, ARangePastTheLastFrameDecodesTheFramesThereAre)
{
    fvt_test::CTempDir dir;
    fvt::CTarget target;
    target.m_item = FileItemOf(dir.WriteFile(L"anim.png", ThreeFrameAnimation()));
    fvt::CLoadTask task;
    task.SetTarget(target);
    task.m_flags = fvt::NEED_INFO | fvt::NEED_ORIGINAL;
    // Frames 3 and 4 do not exist.
    task.m_frameEnd = 5;
    task.Run();
    target.m_imgCache.Merge(task.m_images);

    EXPECT_FALSE(task.HasErr()) << std::filesystem::path(task.GetErr().m_text).string();
    const CImgCacheSet& images = target.m_imgCache;
    EXPECT_EQ(images.m_original.GetSize(), 3u);
    EXPECT_EQ(images.m_info->m_err.m_id, 0u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CImgFrames::Slot slot = images.m_original.GetSlot(i);
        ASSERT_TRUE(slot && slot->m_img);
        EXPECT_FALSE(slot->m_err);
        EXPECT_EQ(SizeOf(slot->m_img), (SIZE{20, 10}));
    }
}

// A frame the cache keeps holds no more than its pixels, though it was made
// in a larger buffer the decoding arena kept; that buffer stays there for
// the next decode.
TEST(FrameDecodeTest, AFrameMadeInAKeptBufferHoldsOnlyItsPixels)
{
    fvt_test::CTempDir dir;
    const std::string png = fvt_test::WritePng({fvt_test::SolidFrame(800, 600, kGreen)});
    auto task = MakeTask(FileItemOf(dir.WriteFile(L"big.png", png)), fvt::NEED_THUMBNAIL, {400, 400});
    CDecodeArenas arenas;
    constexpr size_t kKept = 1 << 20;
    std::vector<unsigned char> kept(kKept);
    arenas.KeepFrameBuffer(kept);
    {
        const CDecodeArenaScope scope(&arenas);
        task->Run();
    }

    ASSERT_FALSE(task->HasErr()) << std::filesystem::path(task->GetErr().m_text).string();
    const std::shared_ptr<CImg> thumbnail = task->m_images.m_thumbnail.GetFrame(0);
    ASSERT_EQ(SizeOf(thumbnail), (SIZE{400, 300}));
    EXPECT_EQ(thumbnail->m_bits.capacity(), thumbnail->m_bits.size());
    EXPECT_EQ(PixelAt(*thumbnail, 200, 150), kGreen);
    std::vector<unsigned char> again;
    EXPECT_TRUE(arenas.TakeFrameBuffer(kKept, again));
}

}  // namespace
