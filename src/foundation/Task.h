#pragma once

#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "foundation/Lock.h"
#include "foundation/Terminable.h"

#include <atomic>
#include <list>
#include <memory>

// A piece of background work: its inputs, its results and an error record.
// TTask derives from CTask<TTask, ...> and adds a non-virtual ExecTaskImpl
// that does the work and calls CheckTerminated between its steps; the thread
// that runs it is its parent. TClient has OnFinished(std::shared_ptr<TTask>).
// Always owned through std::shared_ptr<TTask>.
template <class TTask, class TClient, class TErr = CSimpleErr>
class CTask : public CCanTerminate, public CHasErr<TErr>, public std::enable_shared_from_this<TTask>
{
public:
    using Client = TClient;

    // Hands the task to its client on the calling thread; nothing without a
    // client. Overrides add to it and end by calling this one.
    virtual void NotifyClient()
    {
        if (m_client)
            m_client->OnFinished(this->shared_from_this());
    }

    // Runs ExecTaskImpl under the error guard: the record is cleared first and
    // receives whatever escapes, the cancellation (IDS_TERMINATED_BY_USER)
    // included.
    void ExecTask()
    {
        InvokeCapturingError(this->m_err, [this] { static_cast<TTask*>(this)->ExecTaskImpl(); });
    }

    void SetClient(TClient* client) { m_client = client; }
    TClient* GetClient() const { return m_client; }

protected:
    CTask() = default;
    ~CTask() = default;

private:
    TClient* m_client = nullptr;
};

// A locked first-in first-out queue of tasks. The lock is held for the list
// operation only; no task code runs under it.
template <class TTask>
class CTaskQueue
{
public:
    using TaskPtr = std::shared_ptr<TTask>;

    CTaskQueue() = default;
    CTaskQueue(const CTaskQueue&) = delete;
    CTaskQueue& operator=(const CTaskQueue&) = delete;

    void AddTask(TaskPtr task)
    {
        CNamedLock lock(&m_section);
        m_tasks.push_back(std::move(task));
    }

    // Appends the other queue's tasks in order; other is the caller's own
    // queue and is neither changed nor locked.
    void AddTasks(const CTaskQueue& other)
    {
        CNamedLock lock(&m_section);
        m_tasks.insert(m_tasks.end(), other.m_tasks.begin(), other.m_tasks.end());
    }

    // The first task, or null when the queue is empty.
    TaskPtr PopTask()
    {
        CNamedLock lock(&m_section);
        return PopLocked();
    }

    // As PopTask for a taker not yet terminated, and under the same lock, so
    // that whoever looks at the queue and then at the flags sees every task
    // either queued or held: holding tells whether a task was taken;
    // drained, when given, is set when none was. A taker terminated before
    // a task was queued never takes it, which would run as cancelled.
    TaskPtr PopTaskMarking(const CTerminable& taker, std::atomic<bool>& holding, std::atomic<bool>* drained)
    {
        CNamedLock lock(&m_section);
        TaskPtr task = taker.IsTerminated() ? nullptr : PopLocked();
        holding.store(task != nullptr);
        if (!task && drained)
            drained->store(true);
        return task;
    }

    void ClearTasks()
    {
        std::list<TaskPtr> released;
        {
            CNamedLock lock(&m_section);
            released.swap(m_tasks);
        }
        // Released outside the lock: a task's destructor may call out.
    }

    size_t GetCount() const
    {
        CNamedLock lock(&m_section);
        return m_tasks.size();
    }

private:
    TaskPtr PopLocked()
    {
        if (m_tasks.empty())
            return nullptr;
        TaskPtr task = std::move(m_tasks.front());
        m_tasks.pop_front();
        return task;
    }

    mutable CAutoCriticalSection m_section;
    // Guarded by m_section.
    std::list<TaskPtr> m_tasks;
};
