/*
 * Checks the per-frame image vectors and the cache set that groups them with the image
 * information, a folder count and an animation cursor. Slots must exist before frames go in, so
 * the tests size a vector first, fill it, then merge, copy or play it. A task's set starts as a
 * copy of the target's and is merged back, and the result tells how much changed. Sharing is
 * judged by pointer, so most checks compare object identity rather than pixels. Playback gets its
 * tick values as arguments, which lets the tests choose exact times without waiting.
 */
#include "document/ImgCache.h"
#include "resources/strings/document.h"

#include "imaging/Img.h"
#include "imaging/ImgInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Every call makes a separate object, so two results differ by pointer even at the same size. The
// merge and texture tests rely on that.
std::shared_ptr<CImg> NewImg(int w = 4, int h = 3)
{
    return std::make_shared<CImg>(ImgFormat::RGBA32, w, h);
}

// Per-frame entries come from the delays alone: without them m_frameInfos stays empty whatever the
// frame count says. A loop of -1 makes a still image, while the animation cases pass 0.
std::shared_ptr<CImgInfo> NewInfo(int frames, int loop, std::vector<int> delays = {})
{
    auto info = std::make_shared<CImgInfo>();
    info->m_width = 4;
    info->m_height = 3;
    info->m_frames = frames;
    info->m_loop = loop;
    for (int delay : delays) {
        auto frame = std::make_shared<CImgInfoPerFrame>();
        frame->m_delay = delay;
        info->m_frameInfos.push_back(frame);
    }
    return info;
}

// Sizes the vector before filling it, since SetFrame throws for an index without a slot. A second
// call puts new images in the slots filled earlier too.
void FillResized(CImgCacheSet& set, int count)
{
    set.m_resized.Resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        set.m_resized.SetFrame(static_cast<size_t>(i), NewImg(), nullptr);
}

TEST(ImgFramesTest, SlotsAndFrames)
{
    CImgFrames frames;
    EXPECT_EQ(nullptr, frames.GetFrame(0));
    EXPECT_EQ(nullptr, frames.GetSlot(0));
    frames.DropFrame(5);  // out of range: nothing happens

    frames.Resize(2);
    ASSERT_NE(nullptr, frames.GetSlot(0));
    // Indexes must not share one slot object, or setting one frame would show up in another.
    EXPECT_NE(frames.GetSlot(0), frames.GetSlot(1));
    EXPECT_FALSE(frames.HasFrame(0));

    const auto image = NewImg();
    const auto error = std::make_shared<fvt::CLoadErr>();
    frames.SetFrame(1, image, error);
    EXPECT_EQ(image, frames.GetFrame(1));
    EXPECT_EQ(error, frames.GetSlot(1)->m_err);
    // Reading past the end gives null, while writing there throws: with two slots, index 2 is the
    // first one out of range.
    EXPECT_EQ(nullptr, frames.GetFrame(2));
    EXPECT_THROW(frames.SetFrame(2, image, nullptr), std::out_of_range);

    frames.Clear();
    // Clear empties the slots, errors included, but keeps their number; Resize is what changes the
    // size.
    EXPECT_EQ(2u, frames.GetSize());
    EXPECT_FALSE(frames.HasFrame(1));
    EXPECT_EQ(nullptr, frames.GetSlot(1)->m_err);

    frames.Resize(1);
    EXPECT_EQ(nullptr, frames.GetSlot(1));
}

// A vector holds nothing until its first slot: one never sized must still
// act as an empty one, and one sized must go back to empty.
TEST(ImgFramesTest, NeverSizedActsEmpty)
{
    // Copying, clearing, releasing and merging must all cope with storage that was not set up yet.
    // Reads answer null or zero, and SetFrame throws even for index 0.
    CImgFrames never;
    CImgFrames copy = never;
    copy.Clear();
    copy.ReleaseTexture();
    copy.Resize(0);
    EXPECT_EQ(0u, copy.GetSize());
    EXPECT_FALSE(copy.HasAnyFrame());
    EXPECT_FALSE(copy.HasTexture());
    EXPECT_FALSE(copy.MergeFrom(never));
    EXPECT_THROW(copy.SetFrame(0, NewImg(), nullptr), std::out_of_range);

    CImgFrames sized;
    sized.Resize(1);
    sized.SetFrame(0, NewImg(), nullptr);
    EXPECT_TRUE(never.MergeFrom(sized));
    EXPECT_EQ(sized.GetFrame(0), never.GetFrame(0));
    // Merging also shrinks: an empty source takes the target from one slot to none, and that
    // counts as a change.
    EXPECT_TRUE(never.MergeFrom(CImgFrames()));
    EXPECT_EQ(0u, never.GetSize());

    copy.CopyFrom(sized);
    EXPECT_EQ(sized.GetFrame(0), copy.GetFrame(0));
    // CopyFrom shares the image but makes separate slots, so later changes to one vector's slots
    // stay out of the other.
    EXPECT_NE(sized.GetSlot(0), copy.GetSlot(0));
    copy = CImgFrames();
    EXPECT_EQ(nullptr, copy.GetSlot(0));
    EXPECT_TRUE(sized.HasFrame(0));
}

TEST(ImgFramesTest, MergeTakesWhatDiffersByIdentity)
{
    const auto a = NewImg();
    const auto b = NewImg();
    CImgFrames target;
    target.Resize(1);
    target.SetFrame(0, a, nullptr);

    CImgFrames source;
    source.Resize(3);
    source.SetFrame(0, a, nullptr);
    source.SetFrame(2, b, nullptr);
    EXPECT_TRUE(target.MergeFrom(source));  // longer: grows
    EXPECT_EQ(3u, target.GetSize());
    EXPECT_EQ(a, target.GetFrame(0));
    EXPECT_EQ(b, target.GetFrame(2));
    // The first merge left the same pointers on both sides, so repeating it finds nothing to take
    // and reports no change.
    EXPECT_FALSE(target.MergeFrom(source));

    // An equal image is still another image.
    source.SetFrame(2, NewImg(), nullptr);
    EXPECT_TRUE(target.MergeFrom(source));
    EXPECT_EQ(source.GetFrame(2), target.GetFrame(2));

    // An empty source frame empties the target's.
    source.DropFrame(0);
    EXPECT_TRUE(target.MergeFrom(source));
    EXPECT_FALSE(target.HasFrame(0));
}

// One row changes a copy of the target's set in some way and gives the level Merge must return: 0
// for no change, 1 for frames alone, 2 as soon as the information or the folder count differs. The
// higher level wins, so a new frame together with a count of 7 against -1 gives 2.
struct MergeCase
{
    const char* name;
    bool taskFrame;          // the task decoded frame 0
    int taskFolderCount;     // the target's is -1
    int info;                // task info: 0 none, 1 the target's, 2 an equal copy, 3 a different one
    int expected;
};

TEST(ImgCacheSetTest, MergeLevels)
{
    const MergeCase cases[] = {
        {"nothing new", false, -1, 1, 0},
        {"a frame", true, -1, 1, 1},
        {"an equal information", true, -1, 2, 1},
        {"an equal information only", false, -1, 2, 0},
        {"another information", false, -1, 3, 2},
        {"the information dropped", false, -1, 0, 2},
        {"a folder count", false, 7, 1, 2},
        {"a folder count and a frame", true, 7, 1, 2},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CImgCacheSet target;
        target.m_info = NewInfo(1, -1);
        target.ResizeFrames(1);

        CImgCacheSet task;
        // Starting from a copy makes both sides hold the same pointers, so Merge can only see what
        // the row changes below.
        task.CopyFrom(target);
        if (c.taskFrame)
            task.m_resized.SetFrame(0, NewImg(), nullptr);
        task.m_folderImageCount = c.taskFolderCount;
        if (c.info == 0)
            task.m_info.reset();
        else if (c.info == 2)
            task.m_info = target.m_info->Clone();
        else if (c.info == 3)
            task.m_info = NewInfo(2, 0);

        // Kept because Merge may replace the target's pointer. An equal copy must leave the old
        // object in place; a different or missing one must be taken over, null included.
        const auto before = target.m_info;
        EXPECT_EQ(c.expected, target.Merge(task));
        EXPECT_EQ(c.taskFolderCount, target.m_folderImageCount);
        EXPECT_EQ(task.m_resized.GetFrame(0), target.m_resized.GetFrame(0));
        EXPECT_EQ(c.info == 0 || c.info == 3 ? task.m_info : before, target.m_info);
    }
}

TEST(ImgCacheSetTest, BothWithoutInformationKeepTheFrameLevel)
{
    CImgCacheSet target;
    CImgCacheSet task;
    EXPECT_EQ(CImgCacheSet::MERGE_NONE, target.Merge(task));
    // A slot without an image is enough: the vector's size differs, which is a change at the frame
    // level. Missing information on both sides is no difference.
    task.m_thumbnail.Resize(1);
    EXPECT_EQ(CImgCacheSet::MERGE_FRAMES, target.Merge(task));
}

TEST(ImgCacheSetTest, CopyFromSharesImagesButNotSlotsNorTheCursor)
{
    CImgCacheSet target;
    target.m_info = NewInfo(2, 0);
    target.ResizeFrames(2);
    target.m_original.SetFrame(1, NewImg(), nullptr);
    target.m_folderImageCount = 3;
    target.m_loop = 4;
    target.m_frameIndex = 1;
    target.m_lastSwitch = 99;

    CImgCacheSet task;
    task.CopyFrom(target);
    EXPECT_EQ(target.m_info, task.m_info);
    EXPECT_EQ(3, task.m_folderImageCount);
    EXPECT_EQ(target.m_original.GetFrame(1), task.m_original.GetFrame(1));
    // The cursor starts afresh at -1, 0 and 0 although the target stands at 4, 1 and 99, so a copy
    // does not carry on the target's playback.
    EXPECT_EQ(-1, task.m_loop);
    EXPECT_EQ(0, task.m_frameIndex);
    EXPECT_EQ(0u, task.m_lastSwitch);

    // A worker filling the task's set must not touch the target's slots.
    task.m_original.SetFrame(0, NewImg(), nullptr);
    EXPECT_FALSE(target.m_original.HasFrame(0));
}

TEST(ImgCacheSetTest, ResizeFramesSizesInformationAndVectorsTogether)
{
    CImgCacheSet set;
    set.m_info = std::make_shared<CImgInfo>();
    set.ResizeFrames(3);
    ASSERT_EQ(3u, set.m_info->m_frameInfos.size());
    // The information began without entries, so ResizeFrames must create an object for each frame
    // and not just lengthen the list with nulls.
    for (const auto& frame : set.m_info->m_frameInfos)
        EXPECT_NE(nullptr, frame);
    EXPECT_EQ(3u, set.m_original.GetSize());
    EXPECT_EQ(3u, set.m_thumbnail.GetSize());
    EXPECT_EQ(3u, set.m_resized.GetSize());
}

// Completeness depends on the kind of image: a still or held one needs its first Resized frame, a
// playing animation needs them all. A recorded error or a frame count of 0 makes the set complete
// with nothing decoded.
struct CompleteCase
{
    const char* name;
    int frames;
    int loop;
    bool failed;
    int resized;  // Resized frames decoded, from 0
    bool expected;
    bool held = false;
};

TEST(ImgCacheSetTest, Completeness)
{
    const CompleteCase cases[] = {
        {"still image without frame", 1, -1, false, 0, false},
        {"still image", 1, -1, false, 1, true},
        {"still image whatever the frame count", 5, -1, false, 1, true},
        {"animation half decoded", 3, 0, false, 2, false},
        {"animation decoded", 3, 0, false, 3, true},
        {"failed load", 3, 0, true, 0, true},
        {"no frames", 0, 0, false, 0, true},
        {"held animation with its first frame", 3, 0, false, 1, true, true},
        {"held animation without it", 3, 0, false, 0, false, true},
    };
    for (const CompleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        CImgCacheSet set;
        set.m_info = NewInfo(c.frames, c.loop);
        if (c.failed)
            set.m_info->m_err.m_id = IDS_FAILED_LOAD_IMAGE;
        FillResized(set, c.resized);
        set.m_held = c.held;
        EXPECT_EQ(c.expected, set.IsComplete());
    }
    // Without information the set cannot tell what it needs, so it is not complete.
    EXPECT_FALSE(CImgCacheSet().IsComplete());
}

// AdvanceFrame returns true when the shown frame changes. Its first call with all frames present
// only records the time and moves m_loop from -1 to 0. Frame 0 then lasts from 1000 to 1100, frame
// 1 has no delay, and frame 2 lasts from 1100 to 1150, where m_loop becomes 1.
TEST(ImgCacheSetTest, AnimationStepsWithTheClock)
{
    CImgCacheSet set;
    set.m_info = NewInfo(3, 0, {100, 0, 50});
    FillResized(set, 2);
    EXPECT_FALSE(set.AdvanceFrame(1000));  // not every frame decoded: not started
    EXPECT_EQ(-1, set.m_loop);

    FillResized(set, 3);
    EXPECT_FALSE(set.AdvanceFrame(1000));  // arms the cursor only
    EXPECT_EQ(0, set.m_loop);
    EXPECT_EQ(0, set.m_frameIndex);

    EXPECT_FALSE(set.AdvanceFrame(1099));  // frame 0 shows 100 ms
    EXPECT_TRUE(set.AdvanceFrame(1100));
    EXPECT_EQ(1, set.m_frameIndex);
    EXPECT_TRUE(set.AdvanceFrame(1100));  // a delay of 0: the next tick switches
    EXPECT_EQ(2, set.m_frameIndex);
    EXPECT_FALSE(set.AdvanceFrame(1149));
    EXPECT_TRUE(set.AdvanceFrame(1150));  // past the last frame: the next pass
    EXPECT_EQ(0, set.m_frameIndex);
    EXPECT_EQ(1, set.m_loop);
}

// Held while it played (a larger cell made its frames too many): back to
// the first frame, the only one left, and no further.
TEST(ImgCacheSetTest, AHeldAnimationShowsItsFirstFrameAndStops)
{
    CImgCacheSet set;
    set.m_info = NewInfo(3, 0, {10, 10, 10});
    FillResized(set, 3);
    set.AdvanceFrame(0);
    set.AdvanceFrame(10);
    ASSERT_EQ(1, set.m_frameIndex);
    set.m_held = true;
    // Going back from frame 1 to frame 0 is itself a visible change, so this call returns true;
    // the later one has nothing left to switch.
    EXPECT_TRUE(set.AdvanceFrame(20));
    EXPECT_EQ(0, set.m_frameIndex);
    EXPECT_FALSE(set.AdvanceFrame(1000));
    EXPECT_EQ(0, set.m_frameIndex);
}

TEST(ImgCacheSetTest, AnimationSurvivesTheTickCounterWrapping)
{
    CImgCacheSet set;
    set.m_info = NewInfo(2, 0, {100, 100});
    FillResized(set, 2);
    // The elapsed time must be an unsigned 32-bit difference: 0x54 - 0xFFFFFFF0 wraps to 0x64,
    // which is 100. A signed or wider subtraction would give a negative or huge value here.
    set.AdvanceFrame(0xFFFFFFF0u);
    EXPECT_FALSE(set.AdvanceFrame(0x00000010u));  // 32 ms later
    EXPECT_TRUE(set.AdvanceFrame(0x00000054u));   // 100 ms later
}

TEST(ImgCacheSetTest, StillImagesAndFailedAnimationsDoNotStep)
{
    CImgCacheSet still;
    // Zero delays would let any tick switch the frame, so staying put shows that the loop value of
    // -1 stops it, not the timing.
    still.m_info = NewInfo(3, -1, {0, 0, 0});
    FillResized(still, 3);
    EXPECT_FALSE(still.AdvanceFrame(0));
    EXPECT_FALSE(still.AdvanceFrame(1000));
    EXPECT_EQ(-1, still.m_loop);

    // A failed animation runs on its placeholders, decoded or not.
    CImgCacheSet failed;
    failed.m_info = NewInfo(2, 0, {10, 10});
    failed.m_info->m_err.m_id = IDS_FAILED_LOAD_IMAGE;
    EXPECT_FALSE(failed.AdvanceFrame(0));
    EXPECT_EQ(0, failed.m_loop);
    EXPECT_TRUE(failed.AdvanceFrame(10));
}

// The Direct3D textures live in the renderer; this maker only counts.
class CCountingMaker : public fvt::CImgTextureMaker
{
public:
    // A new object per call lets the tests tell a reused texture from a new one by pointer, and
    // the count shows whether the maker was asked at all.
    std::shared_ptr<fvt::CImgTexture> CreateFromImgRect(const std::shared_ptr<CImg>&, const RECT& rect) override
    {
        ++m_made;
        m_lastRect = rect;
        return std::make_shared<fvt::CImgTexture>();
    }

    int m_made = 0;
    RECT m_lastRect = {};
};

TEST(ImgFramesTest, TextureIsMadeAgainOnlyWhenFrameOrRectChanges)
{
    CCountingMaker maker;
    CImgFrames frames;
    frames.Resize(2);
    EXPECT_EQ(nullptr, frames.GetTexture(maker, 0));
    EXPECT_EQ(0, maker.m_made);

    frames.SetFrame(0, NewImg(4, 3), nullptr);
    const auto first = frames.GetTexture(maker, 0);
    ASSERT_NE(nullptr, first);
    // GetTexture asks for the whole image, so the rectangle's bottom is the image height, 3.
    EXPECT_EQ(3, maker.m_lastRect.bottom);
    EXPECT_EQ(first, frames.GetTexture(maker, 0));
    EXPECT_EQ(1, maker.m_made);

    const RECT part = {1, 1, 3, 2};
    EXPECT_NE(first, frames.GetTextureRect(maker, 0, part));
    EXPECT_EQ(2, maker.m_made);

    // The rectangle alone cannot decide reuse: the image's identity must match as well, or the old
    // picture would stay on screen.
    frames.SetFrame(0, NewImg(4, 3), nullptr);  // a new image under the same rect
    frames.GetTextureRect(maker, 0, part);
    EXPECT_EQ(3, maker.m_made);

    // A frame without pixels releases the texture.
    frames.SetFrame(1, NewImg(0, 0), nullptr);
    EXPECT_EQ(nullptr, frames.GetTexture(maker, 1));
    EXPECT_FALSE(frames.HasTexture());
    EXPECT_EQ(3, maker.m_made);

    // The vector keeps one texture, not one per frame, and frame 1 has just released it. This call
    // makes the fourth, and the one after ReleaseTexture makes the fifth.
    frames.GetTexture(maker, 0);
    EXPECT_TRUE(frames.HasTexture());
    frames.ReleaseTexture();
    EXPECT_FALSE(frames.HasTexture());
    frames.GetTexture(maker, 0);
    EXPECT_EQ(5, maker.m_made);

    // A copy shares the texture; each goes on with its own record.
    CImgFrames copy = frames;
    const auto shared = copy.GetTexture(maker, 0);
    EXPECT_EQ(shared, frames.GetTexture(maker, 0));
    EXPECT_EQ(5, maker.m_made);
    // Releasing in the copy drops its own hold alone; the original keeps the shared texture.
    copy.ReleaseTexture();
    EXPECT_TRUE(frames.HasTexture());
}

}  // namespace
