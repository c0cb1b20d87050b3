/*
 * Tests task queues, the thread pool that drains them and the thread that runs a single task. A
 * test task runs an optional body on a worker thread, stores twice its value and is then reported
 * to its client, which collects the finished tasks under a lock. The tests wait by polling that
 * collection, so the state of the thread itself, which changes only after the report, has to be
 * polled separately. Blocking bodies and start counters hold a worker at a known point before a
 * test cancels, shrinks or stops it.
 */
#include "foundation/SingleTaskThread.h"
#include "foundation/Task.h"
#include "foundation/TaskThreadPool.h"
#include "resources/strings/foundation.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace {

class CTestTask;

// A number the calling thread keeps for its life and no other thread ever
// has: a thread id, unlike it, is soon given to a new thread once the
// thread ended.
int ThreadSerial()
{
    // The counter is shared and atomic, while the serial is set once per thread, on that thread's
    // first call. Serials start at 1, so 0 can stand for a task that has not run.
    static std::atomic<int> next{0};
    thread_local const int serial = ++next;
    return serial;
}

class ITestClient
{
public:
    virtual void OnFinished(std::shared_ptr<CTestTask> task) = 0;

protected:
    // Protected and not virtual: nobody can delete a client through this interface, which does not
    // own its implementers.
    ~ITestClient() = default;
};

class CTestTask : public CTask<CTestTask, ITestClient>
{
public:
    using Body = std::function<void(CTestTask&)>;

    explicit CTestTask(int value, Body body = {}) : m_value(value), m_body(std::move(body)) {}

    // The thread is noted before the body and the result stored after it. A body that throws, for
    // an error or a termination, therefore leaves the result at 0 while still showing where it
    // ran.
    void ExecTaskImpl()
    {
        m_ranOn = ThreadSerial();
        if (m_body)
            m_body(*this);
        m_result = m_value * 2;
    }

    const CSimpleErr& Err() const { return GetErr(); }

    const int m_value;
    // Atomic because the test's thread may read these while a worker writes them.
    std::atomic<int> m_result{0};
    std::atomic<int> m_ranOn{0};

private:
    Body m_body;
};

using TaskPtr = std::shared_ptr<CTestTask>;

// Counts what its tasks report, from any thread.
class CCountingClient : public ITestClient
{
public:
    void OnFinished(std::shared_ptr<CTestTask> task) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Keeping the shared pointer keeps a reported task alive for the checks that follow, in
        // the order of the reports.
        m_finished.push_back(std::move(task));
    }

    // Returns a copy, so the caller can walk it without the lock while workers go on reporting.
    std::vector<TaskPtr> Finished()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finished;
    }
    size_t Count() { return Finished().size(); }

private:
    std::mutex m_mutex;
    std::vector<TaskPtr> m_finished;
};

// A body that blocks until the task's thread is terminated; started tells
// the test that the task runs.
CTestTask::Body BlockUntilTerminated(std::atomic<int>& started)
{
    // The counter is held by reference and touched once, before the loop. In the shrinking test it
    // goes out of scope before the pool does, while one task is still looping, so the loop must
    // not use it. CheckTerminated is the only way out, by an exception.
    return [&started](CTestTask& task) {
        ++started;
        for (;;) {
            task.CheckTerminated();
            ::Sleep(1);
        }
    };
}

using CPoolThread = CMultiTaskThread<CTestTask, 1, 0, 0>;

// A pool that is also the client of its own tasks, with one thread to begin with. Queueing does
// not start a thread; a test calls StartAll for that.
class CTestPool : public CMultiTaskThreadPool<CTestTask, CPoolThread>, public CCountingClient
{
public:
    // The threads must stop here, before the bases are destroyed. The client base goes first,
    // being declared last, and a thread still running would report into its destroyed mutex and
    // vector.
    ~CTestPool() override { Stop(); }

    TaskPtr Queue(int value, CTestTask::Body body = {})
    {
        auto task = std::make_shared<CTestTask>(value, std::move(body));
        // The client is set before the task enters the queue, since a running thread may take it
        // at once and finish it unreported.
        task->SetClient(this);
        GetPending().AddTask(task);
        return task;
    }
};

// Reads the values by popping, so the queue is empty afterwards.
std::vector<int> ValuesOf(CTaskQueue<CTestTask>& queue)
{
    std::vector<int> values;
    while (TaskPtr task = queue.PopTask())
        values.push_back(task->m_value);
    return values;
}

}  // namespace

TEST(TaskQueue, FirstInFirstOut)
{
    CTaskQueue<CTestTask> queue;
    EXPECT_EQ(nullptr, queue.PopTask());

    CTaskQueue<CTestTask> local;
    // Adding an empty queue changes nothing.
    queue.AddTasks(local);
    EXPECT_EQ(0u, queue.GetCount());

    queue.AddTask(std::make_shared<CTestTask>(1));
    for (int value : {2, 3, 4})
        local.AddTask(std::make_shared<CTestTask>(value));
    queue.AddTasks(local);
    EXPECT_EQ(3u, local.GetCount()) << "the source queue is left as it was";
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), ValuesOf(queue));

    // Possible only because the source kept its tasks; the destination had just been drained by
    // the comparison above.
    queue.AddTasks(local);
    queue.ClearTasks();
    EXPECT_EQ(nullptr, queue.PopTask());
}

TEST(Task, NotifiesItsClientWithItself)
{
    CCountingClient client;
    auto task = std::make_shared<CTestTask>(5);
    // Without a client the call does nothing.
    task->NotifyClient();
    EXPECT_EQ(0u, client.Count());

    task->SetClient(&client);
    task->NotifyClient();
    ASSERT_EQ(1u, client.Count());
    EXPECT_EQ(task, client.Finished()[0]);
}

TEST(TaskPool, RunsEveryTaskOnItsThreads)
{
    CTestPool pool;
    EXPECT_EQ(1u, pool.GetThreadCount());
    // Counts below one are ignored, so neither call leaves the pool without a thread.
    pool.SetThreadCount(0);
    pool.SetThreadCount(-3);
    EXPECT_EQ(1u, pool.GetThreadCount());
    pool.SetThreadCount(4);
    EXPECT_EQ(4u, pool.GetThreadCount());
    EXPECT_FALSE(pool.GetThread(3).IsRunning()) << "new threads are not started";

    constexpr int kTasks = 300;
    std::vector<TaskPtr> tasks;
    for (int i = 0; i < kTasks; ++i)
        tasks.push_back(pool.Queue(i));
    ASSERT_TRUE(pool.StartAll());
    ASSERT_TRUE(fvt_test::PollUntil([&] { return pool.Count() == kTasks; }));

    for (const TaskPtr& task : tasks) {
        EXPECT_EQ(task->m_value * 2, task->m_result.load());
        // An identifier of 0 means that no error was recorded.
        EXPECT_EQ(0u, task->Err().m_id);
        // A different serial proves that the task did not run on the test's own thread.
        EXPECT_NE(ThreadSerial(), task->m_ranOn.load());
        EXPECT_NE(nullptr, task->GetParent());
    }
    // Threads end by themselves once the queue is empty.
    ASSERT_TRUE(fvt_test::PollUntil([&] {
        for (size_t i = 0; i < pool.GetThreadCount(); ++i) {
            if (pool.GetThread(i).IsRunning())
                return false;
        }
        return true;
    }));
}

TEST(TaskPool, ErrorsEndInTheRecordAndTheThreadGoesOn)
{
    CTestPool pool;
    // The pool has one thread, so the second task can run only if that thread survives the
    // exception of the first.
    const TaskPtr failing = pool.Queue(1, [](CTestTask&) { throw std::runtime_error("bad"); });
    const TaskPtr next = pool.Queue(2);
    ASSERT_TRUE(pool.StartAll());
    ASSERT_TRUE(fvt_test::PollUntil([&] { return pool.Count() == 2; }));
    EXPECT_EQ(IDS_STD_EXCEPTION, failing->Err().m_id);
    EXPECT_EQ(L"A standard exception occurred: bad", failing->Err().m_text);
    EXPECT_EQ(0u, next->Err().m_id);
    EXPECT_EQ(4, next->m_result.load());
}

TEST(TaskPool, CancelEndsTheRunningTaskAndDropsThePendingOnes)
{
    CTestPool pool;
    std::atomic<int> started{0};
    const TaskPtr running = pool.Queue(0, BlockUntilTerminated(started));
    for (int value : {1, 2, 3})
        pool.Queue(value);
    ASSERT_TRUE(pool.StartAll());
    // Without this wait the cancel could come while the first task is still queued, and it would
    // be dropped like the others instead of reported.
    ASSERT_TRUE(fvt_test::PollUntil([&] { return started == 1; }));

    pool.CancelAll(true);
    pool.WaitAll();
    ASSERT_EQ(1u, pool.Count()) << "only the running task is reported";
    EXPECT_EQ(running, pool.Finished()[0]);
    EXPECT_EQ(IDS_TERMINATED_BY_USER, running->Err().m_id);
    EXPECT_EQ(0u, pool.GetPending().GetCount());
    // The dropped tasks are not lost: they move to the canceled queue in their original order.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), ValuesOf(pool.GetCanceled()));

    // The pool stays usable.
    pool.Queue(9);
    ASSERT_TRUE(pool.StartAll());
    ASSERT_TRUE(fvt_test::PollUntil([&] { return pool.Count() == 2; }));
    // The cancelled task holds index 0, so the new one is at 1 with 9 * 2 = 18.
    EXPECT_EQ(18, pool.Finished()[1]->m_result.load());
}

TEST(TaskPool, ShrinkingStopsTheDroppedThreadsFirst)
{
    CTestPool pool;
    pool.SetThreadCount(3);
    std::atomic<int> started{0};
    for (int value : {0, 1, 2})
        pool.Queue(value, BlockUntilTerminated(started));
    ASSERT_TRUE(pool.StartAll());
    // Each body holds its thread for good, so three started tasks mean that all three threads are
    // busy when the pool shrinks.
    ASSERT_TRUE(fvt_test::PollUntil([&] { return started == 3; }));

    pool.SetThreadCount(1);
    EXPECT_EQ(1u, pool.GetThreadCount());
    // The two dropped threads have ended, and reported their tasks, before
    // their objects went; the kept one still runs its task.
    EXPECT_EQ(2u, pool.Count());
    for (const TaskPtr& task : pool.Finished())
        EXPECT_EQ(IDS_TERMINATED_BY_USER, task->Err().m_id);
    EXPECT_TRUE(pool.GetThread(0).IsRunning());
}

TEST(TaskPool, ATaskQueuedWhileTheThreadIsLeavingStillRuns)
{
    CTestPool pool;
    // Each task is queued the moment the previous one is reported, which is
    // when the thread is about to find the queue empty and end.
    for (int i = 0; i < 200; ++i) {
        // The gap between finding the queue empty and ending is short, so the round is repeated
        // 200 times to hit it. StartAll must give the task a thread whether the old one is still
        // leaving or already gone.
        pool.Queue(i);
        ASSERT_TRUE(pool.StartAll());
        ASSERT_TRUE(fvt_test::PollUntil([&] { return pool.Count() == static_cast<size_t>(i + 1); }))
            << "task " << i << " was left in the queue";
    }
}

// A pool fed batch after batch: its thread waits for the next one instead
// of ending, is not busy while it waits, and ends when cancelled or once the
// linger passed with nothing queued.
TEST(TaskPool, ALingeringThreadTakesTheNextBatchAndEndsWhenCancelledOrIdle)
{
    CTestPool pool;
    pool.SetLinger(60000);
    const TaskPtr first = pool.Queue(1);
    ASSERT_TRUE(pool.StartAll());
    // The count alone is not enough, because a task is reported before its thread goes idle.
    ASSERT_TRUE(fvt_test::PollUntil([&] { return pool.Count() == 1 && !pool.IsBusy(); }));
    EXPECT_TRUE(pool.GetThread(0).IsRunning()) << "the thread waits for the next batch";

    std::atomic<int> started{0};
    const TaskPtr second = pool.Queue(2, BlockUntilTerminated(started));
    EXPECT_TRUE(pool.IsBusy()) << "a queued task";
    ASSERT_TRUE(pool.StartAll());
    ASSERT_TRUE(fvt_test::PollUntil([&] { return started == 1; }));
    EXPECT_TRUE(pool.IsBusy()) << "a running task";
    // Equal serials rule out a thread that ended and was replaced, which comparing thread ids
    // could not.
    EXPECT_EQ(first->m_ranOn.load(), second->m_ranOn.load()) << "the same thread took it";

    pool.CancelAll(true);
    // The wait is far shorter than the linger, so success shows that the cancel woke the thread
    // and not that its time ran out.
    EXPECT_TRUE(pool.GetThread(0).Wait(5000)) << "a cancel ends the thread";
    EXPECT_EQ(IDS_TERMINATED_BY_USER, second->Err().m_id);

    pool.SetLinger(20);
    pool.Queue(3);
    ASSERT_TRUE(pool.StartAll());
    // The three reports are the first task, the cancelled second and this one.
    ASSERT_TRUE(fvt_test::PollUntil([&] { return pool.Count() == 3 && !pool.GetThread(0).IsRunning(); }))
        << "the thread ends by itself after the linger";
}

// A cancel followed at once by a new batch, while the thread still lingers:
// the new task runs whole on a thread started anew, rather than being taken
// by the cancelled thread as cancelled (or left queued once it ended).
TEST(TaskPool, ABatchStartedRightAfterACancelRunsUncancelled)
{
    CTestPool pool;
    pool.SetLinger(60000);
    // The body would throw if the earlier cancel still applied to the thread that runs it, and the
    // error below would not be 0.
    const auto checking = [](CTestTask& task) { task.CheckTerminated(); };
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        // Waits for the thread to be idle with i tasks reported, so the cancel meets neither a
        // running nor a queued task, only a lingering thread. In round 0 this holds at once.
        ASSERT_TRUE(fvt_test::PollUntil([&] { return pool.Count() == static_cast<size_t>(i) && !pool.IsBusy(); }));
        pool.CancelAll(true);
        const TaskPtr task = pool.Queue(i, checking);
        ASSERT_TRUE(pool.StartAll());
        ASSERT_TRUE(fvt_test::PollUntil([&] { return pool.Count() == static_cast<size_t>(i + 1); }))
            << "the task was left in the queue";
        EXPECT_EQ(0u, task->Err().m_id);
        EXPECT_EQ(i * 2, task->m_result.load());
    }
}

TEST(SingleTaskThread, PostsToItsOwnerAfterTheClientHeard)
{
    constexpr UINT kDoneMessage = WM_APP + 7;
    CCountingClient client;
    std::vector<WPARAM> posted;
    size_t heardBeforePost = 0;
    fvt_test::CHiddenWindow window([&](UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
        if (msg != kDoneMessage)
            return false;
        posted.push_back(wParam);
        // Taken while the message is handled, so a count of 1 shows that the client was told
        // before the post.
        heardBeforePost = client.Count();
        result = 0;
        return true;
    });

    CSingleTaskThread<CTestTask> thread;
    auto task = std::make_shared<CTestTask>(21);
    task->SetClient(&client);
    thread.SetTask(task);
    thread.SetOwner(window.Handle(), kDoneMessage);
    ASSERT_TRUE(thread.Start());
    // The polling has to dispatch messages, since the window belongs to this thread and its
    // handler runs here.
    ASSERT_TRUE(fvt_test::PollUntil([&] { return !posted.empty(); }));
    // The message is posted before the thread ends, so the end needs its own wait before the same
    // object is started again.
    ASSERT_TRUE(thread.Wait(INFINITE));

    // The message carries the address of the thread object, which tells the owner which of its
    // threads finished.
    EXPECT_EQ(reinterpret_cast<WPARAM>(&thread), posted[0]);
    EXPECT_EQ(1u, heardBeforePost);
    EXPECT_EQ(42, thread.GetTask()->m_result.load());
    EXPECT_EQ(&thread, task->GetParent());

    // Run again without an owner: the client hears, no message comes.
    thread.SetOwner(nullptr, kDoneMessage);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.Wait(INFINITE));
    // Dispatches whatever may be queued, so that a message posted by mistake would be counted
    // below.
    fvt_test::PumpMessages();
    EXPECT_EQ(2u, client.Count());
    EXPECT_EQ(1u, posted.size());
}

TEST(SingleTaskThread, StopAnswersWhatTheTaskSendsAndDropsItsReport)
{
    constexpr UINT kDoneMessage = WM_APP + 7;
    constexpr UINT kPromptMessage = WM_APP + 8;
    int prompts = 0;
    int reports = 0;
    fvt_test::CHiddenWindow window([&](UINT msg, WPARAM, LPARAM, LRESULT& result) {
        // The comparison adds 1 for a match and 0 otherwise.
        prompts += msg == kPromptMessage;
        reports += msg == kDoneMessage;
        result = 0;
        return msg == kPromptMessage || msg == kDoneMessage;
    });
    std::atomic<bool> stopping{false};
    const HWND owner = window.Handle();
    // Asks this thread (as a password prompt does) only once Stop waits, then
    // runs until it sees the stop.
    auto task = std::make_shared<CTestTask>(1, [&stopping, owner](CTestTask& self) {
        // Holds the prompt back until the flag is set just before Stop. SendMessageW then blocks
        // the worker until this thread handles the message, so Stop must answer sent messages
        // while it waits; a plain wait would leave both threads waiting for each other.
        while (!stopping.load())
            ::Sleep(1);
        ::SendMessageW(owner, kPromptMessage, 0, 0);
        for (;;) {
            self.CheckTerminated();
            ::Sleep(1);
        }
    });

    CSingleTaskThread<CTestTask> thread;
    thread.SetTask(task);
    thread.SetOwner(owner, kDoneMessage);
    ASSERT_TRUE(thread.Start());
    stopping = true;
    thread.Stop();

    EXPECT_EQ(1, prompts);
    // Stop has waited for the thread and let go of its handle.
    EXPECT_EQ(nullptr, thread.GetThreadHandle());
    EXPECT_EQ(IDS_TERMINATED_BY_USER, task->Err().m_id);
    MSG msg;
    // Looks for a leftover report without removing it. Neither the queue nor the pumping below may
    // show one, so an owner that stopped the thread is not told of it later.
    EXPECT_FALSE(::PeekMessageW(&msg, owner, kDoneMessage, kDoneMessage, PM_NOREMOVE));
    fvt_test::PumpMessages();
    EXPECT_EQ(0, reports);
}
