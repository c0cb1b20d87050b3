/*
 * Loads the leading targets of a list on worker threads and merges the results when asked. Start
 * queues one task per target and gives the sink their number; workers put finished tasks into the
 * sink, which posts a message to the owner when its queue reaches that number. ApplyResults then
 * empties the sink into the targets.
 */
#include "document/PreloadThread.h"

#include "resources/strings/foundation.h"
#include "settings/Setting.h"

#include <algorithm>

namespace fvt {

void CPreloadTaskSink::OnFinished(std::shared_ptr<CLoadTask> task)
{
    m_done.AddTask(std::move(task));
    const size_t queued = m_queued.load();
    // A count of zero means Start has not given the number yet. Posting, unlike sending, does not
    // make the worker wait for the owner's thread.
    if (m_owner && queued > 0 && m_done.GetCount() == queued)
        ::PostMessageW(m_owner, m_message, 0, 0);
}

CPreloadThread::CPreloadThread()
{
    SetKeepAlive(m_sink);
}

CPreloadThread::~CPreloadThread()
{
    // Before the pool's own wait, which answers no messages.
    Stop();
}

void CPreloadThread::Start(const CTargets& targets, const CSetting& setting)
{
    const int preload = setting.System.PreloadCount;
    // A negative setting means the whole list, as m_all does; a setting of 5 with 3 targets gives
    // 3 tasks.
    const size_t count = m_all || preload < 0 ? targets.size() : std::min<size_t>(preload, targets.size());
    const CLoadTaskSettings settings = CLoadTaskSettings::FromSettings(setting);
    for (size_t i = 0; i < count; ++i) {
        auto task = std::make_shared<CLoadTask>();
        task->SetClient(m_sink.get());
        task->m_flags = m_taskFlags;
        task->SetTarget(*targets[i]);
        task->m_targetIndex = static_cast<INT64>(i);
        task->m_settings = settings;
        GetPending().AddTask(std::move(task));
    }
    m_queued = static_cast<int>(GetPending().GetCount());
    m_sink->m_queued.store(static_cast<size_t>(m_queued));
}

void CPreloadThread::SetOwner(HWND owner, UINT message)
{
    m_sink->m_owner = owner;
    m_sink->m_message = message;
}

void CPreloadThread::ApplyResults(const CTargets& targets)
{
    while (const CLoadTaskPtr task = m_sink->m_done.PopTask()) {
        // A cancelled task holds an empty information record, which would
        // replace the target's.
        if (task->GetErr().m_id == IDS_TERMINATED_BY_USER)
            continue;
        if (task->m_targetIndex < 0 || static_cast<UINT64>(task->m_targetIndex) >= targets.size())
            continue;
        const CTargetPtr& target = targets[static_cast<size_t>(task->m_targetIndex)];
        // The index alone is not enough: the list passed in may hold another item at that place
        // than when Start ran.
        if (target && target->m_item == task->m_item)
            ApplyLoadResult(*target, *task);
    }
}

void CPreloadThread::Stop()
{
    CancelAll(true);
    WaitLoadWorkers(*this);
    // Finished tasks stay in the sink, so ApplyResults can still merge them after a stop.
    GetPending().ClearTasks();
    GetCanceled().ClearTasks();
}

void CPreloadThread::OnFinished(std::shared_ptr<CLoadTask> task)
{
    m_sink->OnFinished(std::move(task));
}

}  // namespace fvt
