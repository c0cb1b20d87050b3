#include "FakeLoadView.h"

#include "document/LoadManager.h"
#include "document/MemoryLimitter.h"
#include "document/SizeRule.h"
#include "imaging/Img.h"
#include "imaging/ImgInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

using fvt::CLoadManager;
using fvt::CTargetPtr;
using sched_test::CFakeLoadView;

namespace {

constexpr SIZE kImage = {256, 256};
constexpr SIZE kThumbnailBox = {320, 320};

std::shared_ptr<CImg> Picture(SIZE size)
{
    return std::make_shared<CImg>(ImgFormat::RGBA32, size);
}

// A target whose information is known: frames of an animation when loop is 0
// or more.
CTargetPtr KnownTarget(SIZE size = kImage, int frames = 1, int loop = -1)
{
    auto target = std::make_shared<fvt::CTarget>();
    auto info = std::make_shared<CImgInfo>();
    info->m_width = size.cx;
    info->m_height = size.cy;
    info->m_frames = frames;
    info->m_loop = loop;
    info->m_compose = loop >= 0;
    for (int i = 0; i < frames; ++i)
        info->m_frameInfos.push_back(std::make_shared<CImgInfoPerFrame>());
    target->m_imgCache.m_info = info;
    target->m_imgCache.ResizeFrames(static_cast<size_t>(frames));
    return target;
}

SIZE ResizedSize(const CFakeLoadView& view, SIZE size)
{
    return ResizeRule::FromLayout(view.layout).Apply(size, true);
}

// Every frame of every kind the scheduler asks for, at the sizes it asks.
void Complete(const CFakeLoadView& view, fvt::CTarget& target, bool original = false)
{
    CImgCacheSet& set = target.m_imgCache;
    const SIZE size = {set.m_info->m_width, set.m_info->m_height};
    for (size_t i = 0; i < set.m_resized.GetSize(); ++i) {
        set.m_thumbnail.SetFrame(i, Picture(FitWithinBox(0, kThumbnailBox, size)), nullptr);
        set.m_resized.SetFrame(i, Picture(ResizedSize(view, size)), nullptr);
        if (original)
            set.m_original.SetFrame(i, Picture(size), nullptr);
    }
}

void AddTargets(CFakeLoadView& view, int count, const std::function<CTargetPtr()>& make)
{
    for (int i = 0; i < count; ++i)
        view.targets.push_back(make());
}

std::vector<INT64> IndicesOf(const CLoadManager::Tasks& tasks)
{
    std::vector<INT64> indices;
    for (const auto& task : tasks)
        indices.push_back(task->m_targetIndex);
    return indices;
}

}  // namespace

TEST(LoadManagerTest, VisibleCellsGetTheFirstKindOfWorkThatIsMissing)
{
    struct CCase
    {
        const char* name;
        std::function<void(const CFakeLoadView&, fvt::CTarget&)> prepare;
        INT32 flags;
        INT32 frameEnd;
    } const cases[] = {
        {"nothing known: a quick thumbnail, and the resized frame from its decode",
         [](const CFakeLoadView&, fvt::CTarget& target) { target.m_imgCache.m_info.reset(); },
         fvt::NEED_THUMBNAIL | fvt::LOW_QUALITY | fvt::NEED_RESIZED_IF, 1},
        {"an embedded thumbnail: the thumbnail at full quality",
         [](const CFakeLoadView& view, fvt::CTarget& target) {
             Complete(view, target);
             target.m_imgCache.m_info->m_frameInfos[0]->m_lq = true;
         },
         fvt::NEED_THUMBNAIL, 1},
        {"a thumbnail of another box: a quick one at the new size",
         [](const CFakeLoadView&, fvt::CTarget& target) {
             target.m_imgCache.m_thumbnail.SetFrame(0, Picture({160, 160}), nullptr);
         },
         fvt::NEED_THUMBNAIL | fvt::LOW_QUALITY | fvt::NEED_RESIZED_IF, 1},
        {"a thumbnail only: the resized frame",
         [](const CFakeLoadView&, fvt::CTarget& target) {
             target.m_imgCache.m_thumbnail.SetFrame(0, Picture(kImage), nullptr);
         },
         fvt::NEED_RESIZED, 1},
        {"a resized frame for another cell size: the resized frame again",
         [](const CFakeLoadView& view, fvt::CTarget& target) {
             Complete(view, target);
             target.m_imgCache.m_resized.SetFrame(0, Picture({100, 100}), nullptr);
         },
         fvt::NEED_RESIZED, 1},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeLoadView view;
        view.range = {0, 4};
        AddTargets(view, 4, [] { return KnownTarget(); });
        for (const auto& target : view.targets)
            c.prepare(view, *target);
        std::vector<std::shared_ptr<CImg>> resizedBefore;
        for (const auto& target : view.targets)
            resizedBefore.push_back(target->m_imgCache.m_resized.GetFrame(0));
        CLoadManager manager(view, nullptr);
        CLoadManager::Tasks tasks;

        EXPECT_EQ(manager.ScheduleVisible(tasks), 2);
        EXPECT_EQ(IndicesOf(tasks), (std::vector<INT64>{0, 1, 2, 3}));
        for (const auto& task : tasks) {
            EXPECT_EQ(task->m_flags, c.flags);
            EXPECT_EQ(task->m_frameEnd, c.frameEnd);
            EXPECT_EQ(task->m_sizeRule.m_thumbnailBox.cx, kThumbnailBox.cx);
        }
        // A stale thumbnail is dropped from the target before it is asked
        // again; a stale Resized frame stays to be drawn scaled until the new
        // one comes, as after every step of a resized window.
        for (size_t i = 0; i < view.targets.size(); ++i) {
            const CImgCacheSet& cache = view.targets[i]->m_imgCache;
            const auto thumbnail = cache.m_thumbnail.GetFrame(0);
            EXPECT_TRUE(!thumbnail || thumbnail->m_w != 160);
            EXPECT_EQ(cache.m_resized.GetFrame(0), resizedBefore[i]);
        }
    }
}

TEST(LoadManagerTest, AnimationsGetTheirOtherFramesLast)
{
    CFakeLoadView view;
    view.range = {0, 3};
    view.targets = {KnownTarget(kImage, 3, 0), KnownTarget(kImage, 3, -1), KnownTarget()};
    for (const auto& target : view.targets) {
        Complete(view, *target);
        // Only frame 0 so far.
        target->m_imgCache.m_thumbnail.DropFrame(1);
        target->m_imgCache.m_thumbnail.DropFrame(2);
        target->m_imgCache.m_resized.DropFrame(1);
        target->m_imgCache.m_resized.DropFrame(2);
    }
    CLoadManager manager(view, nullptr);
    CLoadManager::Tasks tasks;

    // A still image, and frames that never play (negative loop count), get
    // no such task.
    EXPECT_EQ(manager.ScheduleVisible(tasks), 2);
    ASSERT_EQ(IndicesOf(tasks), (std::vector<INT64>{0}));
    EXPECT_EQ(tasks[0]->m_flags, fvt::NEED_RESIZED | fvt::NEED_THUMBNAIL);
    EXPECT_EQ(tasks[0]->m_firstFrame, 1);
    EXPECT_EQ(tasks[0]->m_frameEnd, 3);
}

// A frame count read from a file is not walked: an animation that claims
// more frames than memory could hold gets no task for them and keeps its
// first frame, and a pass visits only the frames held (walking INT_MAX
// frames would take minutes).
TEST(LoadManagerTest, AnAnimationNoMemoryCouldHoldStaysOnItsFirstFrame)
{
    CFakeLoadView view;
    view.range = {0, 2};
    const CTargetPtr huge = KnownTarget(kImage, 1, 0);
    huge->m_imgCache.m_info->m_frames = std::numeric_limits<int>::max();
    view.targets = {huge, KnownTarget(kImage, 3, 0)};
    for (const auto& target : view.targets)
        Complete(view, *target);
    view.targets[1]->m_imgCache.m_resized.DropFrame(2);
    CLoadManager manager(view, nullptr);
    CLoadManager::Tasks tasks;

    EXPECT_EQ(manager.ScheduleVisible(tasks), 2);
    ASSERT_EQ(IndicesOf(tasks), (std::vector<INT64>{1}));
    EXPECT_EQ(tasks[0]->m_frameEnd, 3);
    const CImgCacheSet& set = huge->m_imgCache;
    EXPECT_EQ(set.m_resized.GetSize(), 1u);
    EXPECT_EQ(set.m_info->m_frameInfos.size(), 1u);
    EXPECT_TRUE(set.m_resized.HasFrame(0));
    EXPECT_TRUE(set.m_thumbnail.HasFrame(0));
    EXPECT_TRUE(set.m_held);
    EXPECT_FALSE(view.targets[1]->m_imgCache.m_held);

    // Frames that fit again are loaded again.
    set.m_info->m_frames = 3;
    manager.ScheduleVisible(tasks);
    EXPECT_FALSE(set.m_held);
}

// A real animation of 8,000 frames of 256 x 256 (2 GiB decoded) fitted
// within a quarter of a 16 GB machine's memory, and took 3 GB: however much
// memory there is, one animation stays far below that.
TEST(LoadManagerTest, AnAnimationOfGibibytesStaysOnItsFirstFrameOnAnyMachine)
{
    CFakeLoadView view;
    view.range = {0, 1};
    const CTargetPtr gif = KnownTarget({256, 256}, 1, 0);
    gif->m_imgCache.m_info->m_frames = 8000;
    view.targets = {gif};
    Complete(view, *gif);
    CLoadManager manager(view, nullptr);
    CLoadManager::Tasks tasks;
    manager.ScheduleVisible(tasks);
    EXPECT_TRUE(tasks.empty());
    EXPECT_TRUE(gif->m_imgCache.m_held);
}

TEST(LoadManagerTest, CompleteTargetsGiveNoWork)
{
    CFakeLoadView view;
    view.SetGrid(5, 2, {128, 128});
    view.range = {0, 10};
    AddTargets(view, 10, [] { return KnownTarget(); });
    view.targets[3] = KnownTarget(kImage, 4, -1);
    for (const auto& target : view.targets)
        Complete(view, *target);
    // A placeholder stands for the size recorded with it, not its own.
    auto error = std::make_shared<fvt::CLoadErr>();
    error->m_size = ResizedSize(view, kImage);
    view.targets[5]->m_imgCache.m_resized.SetFrame(0, Picture({400, 400}), error);
    CLoadManager manager(view, nullptr);
    CLoadManager::Tasks tasks;

    EXPECT_EQ(manager.ScheduleVisible(tasks), 0);
    EXPECT_TRUE(tasks.empty());
    EXPECT_TRUE(view.targets[5]->m_imgCache.m_resized.HasFrame(0));
}

// One pass makes tasks of the first ring that has work only.
TEST(LoadManagerTest, LookAheadWalksRingsOutwardFromTheVisibleCells)
{
    struct CCase
    {
        const char* name;
        int count;
        fvt::CTargetRange visible;
        int columns;
        bool loop;
        std::vector<INT64> order;
    } const cases[] = {
        {"one page back and forth", 20, {8, 12}, 2, false, {7, 12, 6, 13, 5, 14, 4, 15}},
        {"at the end without the loop flag", 10, {8, 10}, 3, false, {7, 6, 5, 4, 3, 2}},
        {"at the end with the loop flag: wraps to the start until the walks meet", 10, {8, 10}, 3, true,
         {7, 0, 6, 1, 5, 2, 4, 3}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeLoadView view;
        view.SetGrid(c.columns, 2, {128, 128});
        view.range = c.visible;
        view.loop = c.loop;
        AddTargets(view, c.count, [] { return std::make_shared<fvt::CTarget>(); });
        for (int i = c.visible.first; i < c.visible.last; ++i) {
            view.targets[static_cast<size_t>(i)] = KnownTarget();
            Complete(view, *view.targets[static_cast<size_t>(i)]);
        }
        CLoadManager manager(view, nullptr);
        CLoadManager::Tasks tasks;

        EXPECT_EQ(manager.ScheduleVisible(tasks), 1);
        EXPECT_EQ(IndicesOf(tasks), c.order);
        for (const auto& task : tasks)
            EXPECT_TRUE(task->m_flags & fvt::LOW_QUALITY);
    }
}

// Every target is complete; the budget decides which keep their images.
TEST(LoadManagerTest, BudgetDropsTheImagesFarthestFromTheVisibleCells)
{
    struct CCase
    {
        const char* name;
        int cacheSizeMiB;
        fvt::CTargetRange layout;
        fvt::CTargetRange motion;  // none when empty
        std::vector<int> keepThumbnail;  // 1 kept, 0 dropped, per target
        std::vector<int> keepResized;
    } const cases[] = {
        // A thumbnail costs 256 KiB, a resized frame 64 KiB: target 0 and the
        // first ring take 640 KiB, target 2's thumbnail 256 more, and the
        // rest is over 1 MiB.
        {"1 MiB", 1, {0, 1}, {}, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no cache keeps the visible cells only", 0, {4, 6}, {}, {0, 0, 0, 0, 1, 1, 0, 0, 0, 0},
         {0, 0, 0, 0, 1, 1, 0, 0, 0, 0}},
        {"a motion keeps what it passes over as well", 0, {4, 6}, {2, 8}, {0, 0, 1, 1, 1, 1, 1, 1, 0, 0},
         {0, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
        {"100 MiB keeps everything", 100, {0, 1}, {}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeLoadView view;
        view.SetGrid(1, 1, {128, 128});
        view.setting.System.CacheSize = c.cacheSizeMiB;
        view.range = c.layout;
        view.hasMotion = c.motion.last > 0;
        view.motion = c.motion;
        AddTargets(view, 10, [] { return KnownTarget(); });
        for (const auto& target : view.targets)
            Complete(view, *target, true);
        CLoadManager manager(view, nullptr);
        CLoadManager::Tasks tasks;

        EXPECT_EQ(manager.ScheduleVisible(tasks), 0);
        EXPECT_TRUE(tasks.empty());
        std::vector<int> thumbnails;
        std::vector<int> resized;
        for (const auto& target : view.targets) {
            thumbnails.push_back(target->m_imgCache.m_thumbnail.HasFrame(0) ? 1 : 0);
            resized.push_back(target->m_imgCache.m_resized.HasFrame(0) ? 1 : 0);
            // Originals go with the thumbnails.
            EXPECT_EQ(target->m_imgCache.m_original.HasFrame(0), target->m_imgCache.m_thumbnail.HasFrame(0));
        }
        EXPECT_EQ(thumbnails, c.keepThumbnail);
        EXPECT_EQ(resized, c.keepResized);
    }
}

// Once the budget is spent a pass visits beyond it only the targets that
// hold frames: a pass over 100,000 targets costs what one over 10,000 does,
// and frames far away still go.
TEST(LoadManagerTest, APassBeyondTheBudgetVisitsOnlyTargetsThatHoldFrames)
{
    std::vector<size_t> visits;
    for (const int count : {10000, 100000}) {
        SCOPED_TRACE(count);
        CFakeLoadView view;
        view.SetGrid(2, 2, {128, 128});
        view.setting.System.CacheSize = 1;
        view.range = {0, 4};
        AddTargets(view, count, [] { return std::make_shared<fvt::CTarget>(); });
        const CTargetPtr first = KnownTarget();
        const CTargetPtr last = KnownTarget();
        Complete(view, *first);
        view.targets.front() = first;
        view.targets.back() = last;
        CLoadManager manager(view, nullptr);
        CLoadManager::Tasks tasks;
        // A new list: every target once.
        manager.ScheduleVisible(tasks);
        EXPECT_EQ(manager.GetVisitCount(), CLoadManager::KIND_COUNT * static_cast<size_t>(count));
        ASSERT_TRUE(first->m_imgCache.HasThumbnail());

        // The view moves to the middle; frames reach the last target after
        // the pass, as a finished task's do.
        view.range = {count / 2, count / 2 + 4};
        Complete(view, *last);
        manager.NoteHolder(count - 1);
        manager.ScheduleVisible(tasks);
        visits.push_back(manager.GetVisitCount());
        EXPECT_FALSE(first->m_imgCache.HoldsFrames());
        EXPECT_FALSE(last->m_imgCache.HoldsFrames());

        manager.ForgetHolders();
        manager.ScheduleVisible(tasks);
        EXPECT_EQ(manager.GetVisitCount(), CLoadManager::KIND_COUNT * static_cast<size_t>(count));
    }
    EXPECT_EQ(visits[0], visits[1]);
    EXPECT_LT(visits[1], 100u);
}

TEST(LoadManagerTest, OpenModeAtTheLastSpreadLooksOneSpreadBack)
{
    CFakeLoadView view;
    view.SetGrid(2, 1, {128, 128});
    view.layout.m_isOpen = true;
    view.setting.System.CacheSize = 0;
    view.range = {8, 10};
    AddTargets(view, 10, [] { return KnownTarget(); });
    for (const auto& target : view.targets)
        Complete(view, *target);
    CLoadManager manager(view, nullptr);
    CLoadManager::Tasks tasks;

    EXPECT_EQ(manager.ScheduleVisible(tasks), 0);
    // Only the spread before the visible one was budgeted (and lost its
    // images); the rings ended there.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const bool budgeted = i == 6 || i == 7;
        EXPECT_NE(view.targets[static_cast<size_t>(i)]->m_imgCache.m_thumbnail.HasFrame(0), budgeted);
    }
}

TEST(LoadManagerTest, LoupeAsksForTheOriginalsAroundTheMouseOnce)
{
    CFakeLoadView view;
    view.SetGrid(5, 2, {128, 128});
    view.range = {0, 10};
    view.loupe = true;
    view.mouse = {5, 0};
    AddTargets(view, 10, [] { return KnownTarget(); });
    for (const auto& target : view.targets)
        Complete(view, *target);
    CLoadManager manager(view, nullptr);
    CLoadManager::Tasks tasks;

    EXPECT_EQ(manager.ScheduleVisible(tasks), 2);
    EXPECT_EQ(IndicesOf(tasks), (std::vector<INT64>{4, 5, 6}));
    for (const auto& task : tasks)
        EXPECT_EQ(task->m_flags, fvt::NEED_ORIGINAL);
    EXPECT_FALSE(manager.IsLoupeRangeChanged({5, 0}));
    EXPECT_TRUE(manager.IsLoupeRangeChanged({8, 0}));
    EXPECT_TRUE(manager.IsLoupeRangeChanged({-1, 0}));

    // Once they are there the pool goes idle.
    for (int i = 4; i < 7; ++i)
        Complete(view, *view.targets[static_cast<size_t>(i)], true);
    EXPECT_EQ(manager.ScheduleVisible(tasks), 0);

    // Four or fewer visible targets all get them; none without the loupe.
    view.range = {2, 5};
    EXPECT_EQ(manager.GetLoupeRange({-1, 0}), (fvt::CTargetRange{2, 5}));
    view.loupe = false;
    EXPECT_EQ(manager.GetLoupeRange({3, 0}), (fvt::CTargetRange{}));
}

TEST(LoadManagerTest, NothingToScheduleWithoutTargetsOrLayout)
{
    CFakeLoadView view;
    view.range = {0, 4};
    CLoadManager manager(view, nullptr);
    CLoadManager::Tasks tasks;
    EXPECT_EQ(manager.ScheduleVisible(tasks), 0);

    AddTargets(view, 4, [] { return std::make_shared<fvt::CTarget>(); });
    view.hasLayout = false;
    EXPECT_EQ(manager.ScheduleVisible(tasks), 0);
    EXPECT_TRUE(tasks.empty());
}

TEST(MemoryLimitterTest, CountsEveryAddAndNeverWrapsAround)
{
    CMemoryLimitter memory;
    memory.Reset(100);
    EXPECT_FALSE(memory.CanMemory(0));
    EXPECT_TRUE(memory.AddMemory(60));
    EXPECT_TRUE(memory.AddMemory(40));
    EXPECT_FALSE(memory.IsExceed());
    EXPECT_FALSE(memory.AddMemoryIfCan(1));
    EXPECT_EQ(memory.GetUsed(), 100u);
    EXPECT_FALSE(memory.AddMemory(1));
    EXPECT_TRUE(memory.IsExceed());

    memory.Reset(10);
    EXPECT_TRUE(memory.AddMemoryIfCan(10));
    EXPECT_FALSE(memory.CanMemory(std::numeric_limits<uint64_t>::max()));
    EXPECT_FALSE(memory.AddMemory(std::numeric_limits<uint64_t>::max()));
    // A sum past the largest count stays over the limit.
    EXPECT_FALSE(memory.AddMemory(5));
    EXPECT_EQ(memory.GetUsed(), std::numeric_limits<uint64_t>::max());
}
