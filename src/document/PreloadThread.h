#pragma once

#include "document/LoadThread.h"

#include <windows.h>

#include <atomic>

class CSetting;

namespace fvt {

// The preload pool's finished tasks; posts its owner's message once the last
// queued task is in, so that the owner need not poll for it.
class CPreloadTaskSink : public CLoadTaskSink
{
public:
    // On the worker's thread.
    void OnFinished(std::shared_ptr<CLoadTask> task) override;

    // Set before the workers start; a window gone meanwhile misses nothing
    // it could still act on.
    HWND m_owner = nullptr;
    UINT m_message = 0;
    std::atomic<size_t> m_queued{0};
};

// The preload dialog's pool: loads the image information of all targets, or
// of the first System.PreloadCount, ahead of time. The dialog starts it,
// starts the workers, watches the finished count, then stops the pool and
// applies the results.
class CPreloadThread : public CLoadTaskClient, public CLoadPool
{
public:
    CPreloadThread();
    ~CPreloadThread() override;

    // Queues a task for each target to load; queued becomes their number.
    void Start(const CTargets& targets, const CSetting& setting);
    // The window that is posted message when the last queued task has
    // finished. Set before the workers start.
    void SetOwner(HWND owner, UINT message);
    // Merges every finished task whose target still holds the task's item,
    // then forgets them. Call after Stop.
    void ApplyResults(const CTargets& targets);
    // Ends the workers (see WaitLoadWorkers) and drops the queued tasks; the
    // finished ones stay for ApplyResults.
    void Stop();
    // Forgets the finished tasks unapplied.
    void DiscardResults() { m_sink->m_done.ClearTasks(); }

    size_t GetDoneCount() const { return m_sink->m_done.GetCount(); }
    int GetQueued() const { return m_queued; }

    // On the worker's thread.
    void OnFinished(std::shared_ptr<CLoadTask> task) override;

    INT32 m_taskFlags = NEED_INFO;
    // Every target rather than the first System.PreloadCount.
    bool m_all = false;

private:
    int m_queued = 0;
    // The client of every task.
    std::shared_ptr<CPreloadTaskSink> m_sink = std::make_shared<CPreloadTaskSink>();
};

}  // namespace fvt
