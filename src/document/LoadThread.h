#pragma once

#include "document/LoadManager.h"
#include "document/LoadTask.h"
#include "document/LoadView.h"
#include "foundation/TaskThreadPool.h"
#include "imaging/DecodeArena.h"

#include <windows.h>

#include <memory>

class CSetting;

// A load worker runs each task through CLoadTask::Run, which turns a failure
// into the placeholder and hands the task to its client unless it was
// cancelled.
template <>
void CMultiTaskThread<fvt::CLoadTask, 1, 0, 0>::RunTask(fvt::CLoadTask& task);

namespace fvt {

using CLoadWorker = CMultiTaskThread<CLoadTask, 1, 0, 0>;
using CLoadPool = CMultiTaskThreadPool<CLoadTask, CLoadWorker>;

// Takes a finished task's record and images into its target; answers the
// merge level (2: the record or the information changed, 1: frames only).
int ApplyLoadResult(CTarget& target, const CLoadTask& task);

// Waits for every worker of the pool to end while answering the messages
// other threads send to this one, so that a worker waiting for a password
// prompt of this thread's window can go on and see its cancel. False, without
// waiting, while this thread is itself answering a message sent by another
// thread: that thread may be one of the workers, which cannot end first.
bool WaitLoadWorkers(CLoadPool& pool);

// Several workers finish a page soonest when the longest decodes start
// first: taken in place order, a large picture near the end keeps one worker
// busy while the others wait. Orders the leading tasks of the visible targets
// by their files' sizes, largest first, which stand for the decodes' lengths;
// the look-ahead after them keeps its order.
void OrderVisibleLargestFirst(CLoadManager::Tasks& tasks, const CTargetRange& visible);

// Takes finished tasks, on the workers' threads, into its queue. A pool
// shares it with its workers so that a worker it could not wait for (see
// CMultiTaskThreadPool's destructor) still reports into something alive.
class CLoadTaskSink : public CLoadTaskClient
{
public:
    void OnFinished(std::shared_ptr<CLoadTask> task) override { m_done.AddTask(std::move(task)); }

    CTaskQueue<CLoadTask> m_done;
};

// The main view's load pool: asks its scheduler for the next tasks, runs
// them on idle-priority workers and merges the finished ones into the view's
// targets on the user-interface thread, which calls every member. The view's
// tick collects results, then schedules when the loupe range changed, else
// when idle.
class CLoadThread : public CLoadTaskClient, public CLoadPool
{
public:
    enum State { STATE_IDLE = 0, STATE_RUNNING = 1, STATE_CANCELING = 2 };

    // How long a worker that ran out of tasks waits for the next pass before
    // it ends: a page's passes follow one another within a tick, and under
    // Wine a new thread takes 5-15 ms to start.
    static constexpr DWORD kWorkerLingerMs = 1000;

    // The view outlives the pool.
    explicit CLoadThread(const ILoadView& view);
    ~CLoadThread() override;

    // n of 0 or less changes nothing; new workers start with the next batch.
    // Fewer workers while some run cancels the batch; inside a sent message
    // the pool shrinks when a later collection sees every worker ended.
    void SetWorkerCount(int n);
    // One worker fewer than System.ThreadCount, at least one, so that a core
    // is left to the interface.
    void ApplySetting(const CSetting& setting);
    // Idle, or the batch done and collected: a new batch from the scheduler,
    // its visible tasks largest first when several workers take it. Running:
    // the batch is cancelled and the next collection after its workers ended
    // schedules anew.
    void Schedule();
    // Schedules when no task waits or runs and the last pass found work; whether the
    // last pass found work (false when it did not schedule).
    bool ScheduleIfIdle();
    // Tasks run or wait, or the last pass made some and the next may make
    // more; false when paused or stopped.
    bool HasWork() const { return !m_stopped && !m_paused && (m_state != STATE_IDLE || m_lastResult != 0); }
    bool IsRangeChanged(POINT point) const { return m_manager->IsLoupeRangeChanged(point); }
    // Merges the finished tasks; 3 when a target of the scheduled range got
    // new information (lay out and repaint), 2 when it got frames (repaint
    // its cells), 1 for targets outside it, 0 for nothing or while paused.
    int CollectResults();

    // Drops every queued and finished task and waits for the workers, never
    // blocking a worker's password prompt (see WaitLoadWorkers); when the
    // wait cannot be made, later collections finish the cancel. The next
    // pass walks every target: the list may have changed.
    void CancelAll();
    void Pause();
    void Resume();
    // For good: nothing is scheduled afterwards.
    void Stop();

    bool IsPaused() const { return m_paused; }
    int GetState() const { return m_state; }
    int GetLastResult() const { return m_lastResult; }
    // The last pass gave the visible cells work.
    bool HasVisibleWork() const { return m_lastResult >= 2; }
    const CLoadManager& GetManager() const { return *m_manager; }
    // A worker's thread has not ended, lingering ones included (see IsBusy).
    bool IsAnyWorkerRunning();

    // On the worker's thread.
    void OnFinished(std::shared_ptr<CLoadTask> task) override;

private:
    int ApplyResult(const CLoadTask& task);
    void EmptyQueues();

    const ILoadView& m_view;
    bool m_paused = false;
    bool m_stopped = false;
    // Set while CancelAll waits: a nested tick must not start a batch that
    // the wait would then cancel.
    bool m_waiting = false;
    // The client of every task; before the manager, which hands it out.
    std::shared_ptr<CLoadTaskSink> m_sink = std::make_shared<CLoadTaskSink>();
    std::shared_ptr<CLoadManager> m_manager;
    int m_state = STATE_IDLE;
    int m_lastResult = 0;
    // What the decoding tasks keep between images; shared with the tasks.
    std::shared_ptr<CDecodeArenas> m_arenas = std::make_shared<CDecodeArenas>();
    // A smaller worker count that waits for the running workers to end.
    int m_pendingWorkerCount = 0;
};

}  // namespace fvt
