#include "document/LoadThread.h"

#include "archive/FileItem.h"
#include "imaging/DecodeArena.h"
#include "resources/strings/foundation.h"
#include "settings/Setting.h"

#include <algorithm>
#include <utility>

template <>
void CMultiTaskThread<fvt::CLoadTask, 1, 0, 0>::RunTask(fvt::CLoadTask& task)
{
    // The decoders' large blocks are kept from one task to the next.
    const CDecodeArenaScope arenas(task.m_arenas.get());
    task.Run();
}

namespace fvt {

void OrderVisibleLargestFirst(CLoadManager::Tasks& tasks, const CTargetRange& visible)
{
    const auto outside = std::find_if(tasks.begin(), tasks.end(), [&](const CLoadTaskPtr& task) {
        return task->m_targetIndex < visible.first || task->m_targetIndex >= visible.last;
    });
    const auto size = [](const CLoadTask& task) { return task.m_item ? task.m_item->GetSize() : 0; };
    std::stable_sort(tasks.begin(), outside,
                     [&](const CLoadTaskPtr& a, const CLoadTaskPtr& b) { return size(*a) > size(*b); });
}

int ApplyLoadResult(CTarget& target, const CLoadTask& task)
{
    int level = CImgCacheSet::MERGE_NONE;
    if (task.m_data && (!target.m_data || target.m_data->IsSameFile(*task.m_data))) {
        target.m_data = task.m_data;
        level = CImgCacheSet::MERGE_INFO;
    }
    return std::max(level, target.m_imgCache.Merge(task.m_images));
}

bool WaitLoadWorkers(CLoadPool& pool)
{
    if (::InSendMessage())
        return false;
    for (size_t i = 0; i < pool.GetThreadCount(); ++i) {
        CLoadWorker& worker = pool.GetThread(i);
        WaitAnsweringSentMessages(worker, worker.GetThreadHandle());
    }
    return true;
}

CLoadThread::CLoadThread(const ILoadView& view)
    : m_view(view), m_manager(std::make_shared<CLoadManager>(view, m_sink.get()))
{
    SetKeepAlive(m_sink);
    SetLinger(kWorkerLingerMs);
    SetWorkerCount(1);
}

CLoadThread::~CLoadThread()
{
    // Before the pool's own wait, which answers no messages.
    Stop();
}

void CLoadThread::SetWorkerCount(int n)
{
    if (n <= 0)
        return;
    // The pool waits for the workers it releases without answering
    // messages: they must have ended before. Inside a sent message they may
    // not have (see WaitLoadWorkers): the collection that sees them end
    // shrinks the pool.
    if (static_cast<size_t>(n) < GetThreadCount() && IsAnyWorkerRunning()) {
        CancelAll();
        if (IsAnyWorkerRunning()) {
            m_pendingWorkerCount = n;
            return;
        }
    }
    m_pendingWorkerCount = 0;
    SetThreadCount(n);
}

void CLoadThread::ApplySetting(const CSetting& setting)
{
    SetWorkerCount(std::max(1, setting.System.ThreadCount - 1));
}

void CLoadThread::Schedule()
{
    if (m_stopped || m_paused || m_waiting)
        return;
    // The batch ran out and its results are merged: nothing to cancel, and
    // the lingering workers take the next one.
    if (m_state == STATE_RUNNING && !IsBusy() && m_sink->m_done.GetCount() == 0)
        m_state = STATE_IDLE;
    if (m_state == STATE_RUNNING) {
        CLoadPool::CancelAll(true);
        GetCanceled().ClearTasks();
        m_state = STATE_CANCELING;
        return;
    }
    if (m_state != STATE_IDLE)
        return;
    CLoadManager::Tasks tasks;
    m_lastResult = m_manager->ScheduleVisible(tasks);
    if (tasks.empty()) {
        // Everything is loaded: the decoders' kept blocks go until new work.
        m_arenas->Clear();
        return;
    }
    if (GetThreadCount() > 1)
        OrderVisibleLargestFirst(tasks, m_view.GetLayoutRange());
    for (CLoadTaskPtr& task : tasks) {
        task->m_arenas = m_arenas;
        GetPending().AddTask(std::move(task));
    }
    StartAll();
    m_state = STATE_RUNNING;
}

bool CLoadThread::ScheduleIfIdle()
{
    if (m_stopped || m_paused || m_lastResult == 0 || IsBusy())
        return false;
    Schedule();
    return m_lastResult != 0;
}

int CLoadThread::CollectResults()
{
    if (m_stopped || m_paused)
        return 0;
    if (m_state == STATE_CANCELING) {
        for (size_t i = 0; i < GetThreadCount(); ++i)
            GetThread(i).Wait(0);
    }
    int level = 0;
    while (const CLoadTaskPtr task = m_sink->m_done.PopTask())
        level = std::max(level, ApplyResult(*task));
    if (m_state == STATE_CANCELING && !m_waiting && !IsAnyWorkerRunning()) {
        m_state = STATE_IDLE;
        if (m_pendingWorkerCount > 0)
            SetThreadCount(std::exchange(m_pendingWorkerCount, 0));
        Schedule();
    }
    return level;
}

void CLoadThread::CancelAll()
{
    // The view cancels before every change of its list.
    m_manager->ForgetHolders();
    CLoadPool::CancelAll(true);
    m_state = STATE_CANCELING;
    m_waiting = true;
    const bool ended = WaitLoadWorkers(*this);
    m_waiting = false;
    EmptyQueues();
    if (ended)
        m_state = STATE_IDLE;
}

void CLoadThread::Pause()
{
    m_paused = true;
    CancelAll();
}

void CLoadThread::Resume()
{
    m_paused = false;
    Schedule();
}

void CLoadThread::Stop()
{
    m_stopped = true;
    CancelAll();
}

bool CLoadThread::IsAnyWorkerRunning()
{
    for (size_t i = 0; i < GetThreadCount(); ++i) {
        if (GetThread(i).IsRunning())
            return true;
    }
    return false;
}

void CLoadThread::OnFinished(std::shared_ptr<CLoadTask> task)
{
    m_sink->OnFinished(std::move(task));
}

int CLoadThread::ApplyResult(const CLoadTask& task)
{
    if (task.GetErr().m_id == IDS_TERMINATED_BY_USER)
        return 0;
    const CTargets& targets = m_view.GetShownTargets();
    if (task.m_targetIndex < 0 || static_cast<UINT64>(task.m_targetIndex) >= targets.size())
        return 0;
    // The list changed since the task was made.
    const CTargetPtr& target = targets[static_cast<size_t>(task.m_targetIndex)];
    if (!target || target->m_item != task.m_item)
        return 0;
    const int level = ApplyLoadResult(*target, task);
    if (level == 0)
        return 0;
    m_manager->NoteHolder(static_cast<int>(task.m_targetIndex));
    // Judged by what shows now, not by the pass that made the task: a result
    // collected while a page turn cancels that pass lands on the new page,
    // and nothing else would repaint its cell.
    const CTargetRange shown = GetShownRange(m_view);
    const auto index = static_cast<int>(task.m_targetIndex);
    return shown.first <= index && index < shown.last ? level + 1 : 1;
}

void CLoadThread::EmptyQueues()
{
    GetPending().ClearTasks();
    GetCanceled().ClearTasks();
    m_sink->m_done.ClearTasks();
}

}  // namespace fvt
