#include "FakeLoadView.h"
#include "LoadTestSupport.h"

#include "archive/FileItem.h"
#include "document/LoadThread.h"
#include "document/PreloadThread.h"
#include "document/SizeRule.h"
#include "foundation/HandleOwner.h"
#include "foundation/Thread.h"
#include "imaging/Img.h"
#include "imaging/ImgInfo.h"
#include "support/DataPath.h"
#include "support/HangDeadline.h"
#include "support/MessagePump.h"
#include "support/PngWriter.h"
#include "support/PromptWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using fvt::CLoadThread;
using sched_test::CFakeLoadView;

namespace {

SIZE ImageSize(int i)
{
    return {40 + i, 30 + 2 * i};
}

// count real PNG files of distinct sizes, each a target, after the view's.
void AddPngTargets(CFakeLoadView& view, const fvt_test::CTempDir& dir, int count)
{
    const int first = static_cast<int>(view.targets.size());
    for (int i = first; i < first + count; ++i) {
        const SIZE size = ImageSize(i);
        const std::wstring path = dir.WriteFile(L"pic" + std::to_wstring(i) + L".png",
                                                fvt_test::WritePng({fvt_test::SolidFrame(size.cx, size.cy, 0xFF336699)}));
        auto target = std::make_shared<fvt::CTarget>();
        target->m_item = load_test::FileItemOf(path);
        view.targets.push_back(target);
    }
}

// count PNG targets, all shown.
void ShowPngTargets(CFakeLoadView& view, const fvt_test::CTempDir& dir, int count)
{
    view.range = {0, count};
    AddPngTargets(view, dir, count);
}

// One tick of the main view: collect, then schedule when idle.
void Tick(CLoadThread& pool)
{
    pool.CollectResults();
    pool.ScheduleIfIdle();
}

bool IsSettled(CLoadThread& pool)
{
    return pool.GetState() == CLoadThread::STATE_IDLE && pool.GetLastResult() == 0 && !pool.IsBusy();
}

bool TickUntilSettled(CLoadThread& pool)
{
    return fvt_test::PollUntil([&] {
        Tick(pool);
        return IsSettled(pool);
    });
}

void ExpectLoadedAt(const CFakeLoadView& view, SIZE cellBox)
{
    const ResizeRule rule = [&] {
        fvt::CLayoutValues layout = view.layout;
        layout.m_cellSize = cellBox;
        return ResizeRule::FromLayout(layout);
    }();
    for (size_t i = 0; i < view.targets.size(); ++i) {
        SCOPED_TRACE(i);
        const CImgCacheSet& set = view.targets[i]->m_imgCache;
        const SIZE size = ImageSize(static_cast<int>(i));
        ASSERT_TRUE(set.m_info);
        EXPECT_EQ(set.m_info->m_err.m_id, 0u);
        EXPECT_EQ(SIZE({set.m_info->m_width, set.m_info->m_height}), size);
        EXPECT_EQ(load_test::SizeOf(set.m_thumbnail.GetFrame(0)), size);
        EXPECT_EQ(load_test::SizeOf(set.m_resized.GetFrame(0)), rule.Apply(size, true));
    }
}

// Waits, without answering it, until another thread sent this one a message.
bool WaitForSentMessage()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE)
            return true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
    }
    return false;
}

// An encrypted zip entry the first target, a PNG the second, both visible.
void AddEncryptedAndPng(CFakeLoadView& view, const fvt_test::CTempDir& dir)
{
    auto entry = std::make_shared<fvt::CTarget>();
    entry->m_item = load_test::ZipEntry(fvt_test::DataPath(L"archive\\encrypted.zip"), L"pic.txt");
    view.targets.push_back(entry);
    AddPngTargets(view, dir, 1);
    view.range = {0, 2};
}

}  // namespace

TEST(LoadThreadTest, LoadsEveryTargetThenARangeChangeCancelsWhatIsPending)
{
    fvt_test::CTempDir dir;
    CFakeLoadView view;
    view.SetGrid(2, 2, {64, 64});
    view.range = {0, 4};
    AddPngTargets(view, dir, 20);
    CLoadThread pool(view);

    pool.Schedule();
    EXPECT_EQ(pool.GetLastResult(), 2);
    ASSERT_TRUE(TickUntilSettled(pool));
    ExpectLoadedAt(view, {64, 64});

    // Every Resized frame is stale for the smaller cells.
    view.SetGrid(2, 2, {32, 32});
    view.range = {0, 20};
    pool.Schedule();
    ASSERT_EQ(pool.GetState(), CLoadThread::STATE_RUNNING);
    view.range = {16, 20};
    pool.Schedule();
    EXPECT_EQ(pool.GetState(), CLoadThread::STATE_CANCELING);
    EXPECT_EQ(pool.GetPending().GetCount(), 0u);
    EXPECT_EQ(pool.GetCanceled().GetCount(), 0u);

    ASSERT_TRUE(TickUntilSettled(pool));
    ExpectLoadedAt(view, {32, 32});
}

// The look-ahead decodes the next page while the first shows; Page Down
// cancels that pass, and its results, collected afterwards, are the new
// page's cells: they must ask for a repaint, or the cells keep showing
// what they showed before they loaded.
TEST(LoadThreadTest, ResultsCollectedAfterAPageTurnRepaintTheNewPage)
{
    fvt_test::CTempDir dir;
    CFakeLoadView view;
    ShowPngTargets(view, dir, 2);
    CLoadThread pool(view);
    pool.Schedule();
    ASSERT_TRUE(TickUntilSettled(pool));

    AddPngTargets(view, dir, 2);
    pool.Schedule();
    ASSERT_EQ(pool.GetLastResult(), 1) << "only the look-ahead has work";
    ASSERT_TRUE(fvt_test::PollUntil([&] { return !pool.IsBusy(); }));

    view.range = {2, 4};
    pool.Schedule();
    EXPECT_EQ(pool.GetState(), CLoadThread::STATE_CANCELING);
    EXPECT_GE(pool.CollectResults(), 2);
}

// The worker waits for the next pass: one that follows a finished and
// collected pass goes to it, with nothing cancelled and no new thread. The
// test's own linger outlasts writing the next pass's files on a busy
// machine; the first worker is held open, so that its end shows and no new
// thread can take its id.
TEST(LoadThreadTest, ThePassAfterAFinishedOneGoesToTheWaitingWorker)
{
    fvt_test::CTempDir dir;
    CFakeLoadView view;
    ShowPngTargets(view, dir, 2);
    CLoadThread pool(view);
    pool.SetLinger(600000);
    pool.Schedule();
    ASSERT_TRUE(fvt_test::PollUntil([&] { return !pool.IsBusy(); }));
    pool.CollectResults();
    CHandleOwner first;
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), pool.GetThread(0).GetThreadHandle(), ::GetCurrentProcess(),
                                  &first.Ref(), SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, 0));

    AddPngTargets(view, dir, 2);
    ASSERT_TRUE(pool.ScheduleIfIdle());
    EXPECT_EQ(pool.GetState(), CLoadThread::STATE_RUNNING);
    EXPECT_EQ(::WaitForSingleObject(first.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the first worker ended";
    EXPECT_EQ(pool.GetThread(0).GetThreadId(), ::GetThreadId(first.Get()));
    ASSERT_TRUE(TickUntilSettled(pool));
    for (const auto& target : view.targets)
        EXPECT_TRUE(target->m_imgCache.HasThumbnail());
}

// With several workers the page's largest files go first; the look-ahead
// after them keeps its order, as does one worker's queue.
TEST(LoadThreadTest, VisibleTasksAreOrderedLargestFileFirst)
{
    struct Case
    {
        INT64 index;
        INT64 size;
    };
    const std::vector<Case> scheduled = {{0, 10}, {1, 30}, {2, 10}, {3, 20}, {5, 5}, {4, 50}};
    fvt::CLoadManager::Tasks tasks;
    for (const Case& c : scheduled) {
        auto task = std::make_shared<fvt::CLoadTask>();
        task->m_targetIndex = c.index;
        task->m_item = std::make_shared<CFileItem>();
        task->m_item->SetSize(c.size);
        tasks.push_back(task);
    }
    tasks.push_back(std::make_shared<fvt::CLoadTask>());
    tasks.back()->m_targetIndex = 1;

    fvt::OrderVisibleLargestFirst(tasks, {0, 4});
    std::vector<INT64> order;
    for (const auto& task : tasks)
        order.push_back(task->m_targetIndex);
    EXPECT_EQ(order, (std::vector<INT64>{1, 3, 0, 2, 5, 4, 1}));
}

TEST(LoadThreadTest, ResultsForAListThatChangedAreDropped)
{
    fvt_test::CTempDir dir;
    CFakeLoadView view;
    ShowPngTargets(view, dir, 4);
    CLoadThread pool(view);
    pool.Schedule();
    ASSERT_TRUE(fvt_test::PollUntil([&] { return !pool.IsBusy(); }));

    // Listed again: the same files, new items.
    for (auto& target : view.targets) {
        auto relisted = std::make_shared<fvt::CTarget>();
        relisted->m_item = load_test::FileItemOf(target->m_item->GetName());
        target = relisted;
    }
    EXPECT_EQ(pool.CollectResults(), 0);
    for (const auto& target : view.targets)
        EXPECT_FALSE(target->m_imgCache.m_info);
}

TEST(LoadThreadTest, APausedPoolNeitherSchedulesNorCollects)
{
    fvt_test::CTempDir dir;
    CFakeLoadView view;
    ShowPngTargets(view, dir, 4);
    CLoadThread pool(view);
    pool.Pause();
    pool.Schedule();
    EXPECT_EQ(pool.GetState(), CLoadThread::STATE_IDLE);
    EXPECT_EQ(pool.CollectResults(), 0);

    pool.Resume();
    EXPECT_EQ(pool.GetState(), CLoadThread::STATE_RUNNING);
    ASSERT_TRUE(TickUntilSettled(pool));
    EXPECT_TRUE(view.targets[3]->m_imgCache.HasThumbnail());
}

TEST(LoadThreadTest, ViewPoolLeavesACoreToTheInterface)
{
    const struct
    {
        int threadCount;
        size_t workers;
    } cases[] = {{1, 1}, {2, 1}, {8, 7}};
    CFakeLoadView view;
    CLoadThread pool(view);
    EXPECT_EQ(pool.GetThreadCount(), 1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threadCount);
        view.setting.System.ThreadCount = c.threadCount;
        pool.ApplySetting(view.setting);
        EXPECT_EQ(pool.GetThreadCount(), c.workers);
    }
}

// The prompt is open on the user-interface thread (a modal dialog whose
// loop runs the view's ticks) when the list changes: nothing may wait for the
// worker that waits for the prompt.
TEST(LoadThreadTest, CancellingFromWithinAnOpenPasswordPromptDoesNotHang)
{
    fvt_test::CTempDir dir;
    CFakeLoadView view;
    AddEncryptedAndPng(view, dir);
    fvt_test::CPromptWindow prompt;
    CLoadThread pool(view);
    bool cancelled = false;
    prompt.whileOpen = [&] {
        view.range = {1, 2};
        pool.Schedule();
        pool.CancelAll();
        pool.Pause();
        cancelled = true;
    };

    pool.Schedule();
    ASSERT_TRUE(fvt_test::PollUntil([&] { return cancelled; }));
    pool.Resume();
    ASSERT_TRUE(TickUntilSettled(pool));
    EXPECT_EQ(prompt.prompts, 1);
    EXPECT_TRUE(view.targets[1]->m_imgCache.HasThumbnail());
}

// A smaller worker count and the end of the pool, both inside an open
// prompt of a worker: neither may wait for that worker. The smaller count
// comes with the collection that sees the worker end; the pool's workers
// outlive it until they end.
TEST(LoadThreadTest, WorkerCountAndDestructionInsideAnOpenPromptDoNotWait)
{
    const fvt_test::CHangDeadline deadline(120000);
    fvt_test::CTempDir dir;
    CFakeLoadView view;
    AddEncryptedAndPng(view, dir);
    fvt_test::CPromptWindow prompt;
    auto pool = std::make_unique<CLoadThread>(view);
    pool->SetWorkerCount(2);
    bool shrunk = false;
    prompt.whileOpen = [&] {
        pool->SetWorkerCount(1);
        EXPECT_EQ(pool->GetThreadCount(), 2u) << "the worker in the prompt was let go of";
        shrunk = true;
    };
    pool->Schedule();
    ASSERT_TRUE(fvt_test::PollUntil([&] { return shrunk; }));
    ASSERT_TRUE(TickUntilSettled(*pool));
    EXPECT_EQ(pool->GetThreadCount(), 1u);

    prompt.manager.ClearCanceledPath();
    view.targets[0]->m_imgCache = CImgCacheSet();
    bool destroyed = false;
    prompt.whileOpen = [&] {
        pool.reset();
        destroyed = true;
    };
    pool->Schedule();
    ASSERT_TRUE(fvt_test::PollUntil([&] { return destroyed && GetRetiredThreadCount() == 0; }));
    EXPECT_EQ(prompt.prompts, 2);
}

// A worker has sent its prompt and waits for the answer when the
// user-interface thread cancels: the wait answers it.
TEST(LoadThreadTest, CancelAllAnswersAPromptThatIsWaiting)
{
    fvt_test::CTempDir dir;
    CFakeLoadView view;
    AddEncryptedAndPng(view, dir);
    view.targets.resize(1);
    view.range = {0, 1};
    fvt_test::CPromptWindow prompt;
    CLoadThread pool(view);
    int stateAtPrompt = -1;
    prompt.whileOpen = [&] { stateAtPrompt = pool.GetState(); };

    pool.Schedule();
    ASSERT_TRUE(WaitForSentMessage());
    pool.CancelAll();
    EXPECT_EQ(stateAtPrompt, CLoadThread::STATE_CANCELING);
    EXPECT_EQ(pool.GetState(), CLoadThread::STATE_IDLE);
    EXPECT_FALSE(pool.IsAnyWorkerRunning());
    EXPECT_EQ(pool.GetPending().GetCount(), 0u);
}

TEST(LoadThreadTest, PreloadLoadsTheInformationOfTheFirstTargets)
{
    fvt_test::CTempDir dir;
    CFakeLoadView view;
    AddPngTargets(view, dir, 14);
    const struct
    {
        int preloadCount;
        bool all;
        int queued;
    } cases[] = {{12, false, 12}, {-1, false, 14}, {0, false, 0}, {0, true, 14}, {20, false, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preloadCount);
        fvt::CPreloadThread preload;
        preload.m_all = c.all;
        view.setting.System.PreloadCount = c.preloadCount;
        preload.Start(view.targets, view.setting);
        EXPECT_EQ(preload.GetQueued(), c.queued);
    }

    fvt::CPreloadThread preload;
    view.setting.System.PreloadCount = 3;
    preload.Start(view.targets, view.setting);
    preload.SetThreadCount(2);
    ASSERT_TRUE(preload.StartAll());
    ASSERT_TRUE(fvt_test::PollUntil([&] { return preload.GetDoneCount() == 3; }));
    preload.Stop();
    preload.ApplyResults(view.targets);
    for (size_t i = 0; i < view.targets.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& info = view.targets[i]->m_imgCache.m_info;
        EXPECT_EQ(info != nullptr, i < 3);
        if (info) {
            EXPECT_EQ(SIZE({info->m_width, info->m_height}), ImageSize(static_cast<int>(i)));
        }
        EXPECT_FALSE(view.targets[i]->m_imgCache.HasThumbnail());
    }
}
