#pragma once

#include "foundation/Task.h"
#include "foundation/Thread.h"

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

// One thread of a pool: drains the pool's pending queue, running each task
// with itself as the task's parent, and ends when the queue is empty, or
// after it stayed empty for the linger.
template <class TTask, int TComInit, int TCancelIo, int TReserved>
class CMultiTaskThread : public CThreadImpl<TComInit, TCancelIo, TReserved>
{
    using Base = CThreadImpl<TComInit, TCancelIo, TReserved>;

public:
    explicit CMultiTaskThread(CTaskQueue<TTask>* queue) : m_queue(queue) { CreateEventChecked(m_wake); }

    ~CMultiTaskThread() override { CloseHandleIf(m_wake); }

    // Taken at the thread's next wait.
    void SetLinger(DWORD milliseconds) { m_linger.store(milliseconds); }

    // Holds a task whose client has not yet heard of it.
    bool IsBusy() const { return m_holding.load(); }

    // A thread that found the queue empty and is leaving, or that was told
    // to end, is waited for and started anew, else a task queued at that
    // instant would wait for the next Start (a terminated thread takes no
    // more tasks). A lingering one is woken.
    bool Start() override
    {
        if ((m_drained.load() || this->IsTerminated()) && !this->Wait(INFINITE))
            return false;
        m_drained.store(false);
        ::SetEvent(m_wake);
        return Base::Start();
    }

    unsigned Execute() override
    {
        while (!this->IsTerminated()) {
            m_current = NextTask();
            if (!m_current)
                return 0;
            m_current->SetParent(this);
            RunTask(*m_current);
            m_current.reset();
            m_holding.store(false);
        }
        return 0;
    }

    // Runs one task and hands it to its client; a pool of another kind of
    // task may specialize it.
    void RunTask(TTask& task)
    {
        task.ExecTask();
        task.NotifyClient();
    }

    // Also aborts the blocking I/O of the running task.
    void Terminate(bool value) override
    {
        if (value && CanCancelThreadIo())
            this->m_handle.CancelIo();
        Base::Terminate(value);
        ::SetEvent(m_wake);
    }

    void SetExit(bool value) override
    {
        if (value && CanCancelThreadIo())
            this->m_handle.CancelIo();
        Base::SetExit(value);
        ::SetEvent(m_wake);
    }

protected:
    // The next task, waiting up to the linger for one to be queued; null
    // when the thread is to end.
    std::shared_ptr<TTask> NextTask()
    {
        const ULONGLONG end = ::GetTickCount64() + m_linger.load();
        for (;;) {
            if (std::shared_ptr<TTask> task = m_queue->PopTaskMarking(*this, m_holding, nullptr))
                return task;
            const ULONGLONG now = ::GetTickCount64();
            if (now >= end || this->IsTerminated())
                break;
            ::WaitForSingleObject(m_wake, static_cast<DWORD>(end - now));
        }
        return m_queue->PopTaskMarking(*this, m_holding, &m_drained);
    }

private:
    CTaskQueue<TTask>* m_queue;
    // Written only by the running thread.
    std::shared_ptr<TTask> m_current;
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_drained{false};
    std::atomic<DWORD> m_linger{0};
    // Set by Start, Terminate and SetExit.
    HANDLE m_wake = nullptr;
};

// Identical threads that drain one pending queue. The owning class derives
// from the pool and is the client of the tasks it queues; it stops the pool
// in its own destructor, before its client part goes.
template <class TTask, class TThread>
class CMultiTaskThreadPool
{
public:
    using TaskPtr = std::shared_ptr<TTask>;

    CMultiTaskThreadPool() { SetThreadCount(1); }
    // Inside a message another thread sent, a running thread may be waiting
    // for this very handler to return (a password prompt of its task):
    // running threads are then retired with the queue they drain and with
    // what SetKeepAlive named, rather than waited for.
    virtual ~CMultiTaskThreadPool()
    {
        CancelAll(true);
        if (::InSendMessage())
            RetireRunningThreads();
        WaitAll();
    }
    CMultiTaskThreadPool(const CMultiTaskThreadPool&) = delete;
    CMultiTaskThreadPool& operator=(const CMultiTaskThreadPool&) = delete;

    // n <= 0 or the current count changes nothing. Threads beyond n are
    // stopped and waited for before they go (their running task ends as
    // cancelled); new threads are not started.
    void SetThreadCount(int n)
    {
        const size_t count = static_cast<size_t>(n);
        if (n <= 0 || count == m_threads.size())
            return;
        for (size_t i = count; i < m_threads.size(); ++i)
            m_threads[i]->SetExit(true);
        for (size_t i = count; i < m_threads.size(); ++i)
            m_threads[i]->Wait(INFINITE);
        if (count < m_threads.size())
            m_threads.resize(count);
        while (m_threads.size() < count)
            m_threads.push_back(MakeThread());
    }

    // How long threads wait for new tasks once the queue is empty before they
    // end: a pool fed pass after pass spares a thread start each time.
    void SetLinger(DWORD milliseconds)
    {
        m_linger = milliseconds;
        for (const auto& thread : m_threads)
            thread->SetLinger(milliseconds);
    }

    // A task is queued, or held by a thread whose client has not yet heard
    // of it; a lingering thread is not busy.
    bool IsBusy() const
    {
        if (m_pending->GetCount() != 0)
            return true;
        for (const auto& thread : m_threads) {
            if (thread->IsBusy())
                return true;
        }
        return false;
    }

    // Starts every thread, also after one failed; true when all started.
    bool StartAll()
    {
        bool all = true;
        for (const auto& thread : m_threads)
            all = thread->Start() && all;
        return all;
    }

    // Moves the pending tasks, unreported, to the canceled queue, then
    // terminates every thread; a running task ends (normally with
    // IDS_TERMINATED_BY_USER) and is still reported to its client.
    void CancelAll(bool value)
    {
        while (TaskPtr task = m_pending->PopTask())
            m_canceled.AddTask(std::move(task));
        for (const auto& thread : m_threads)
            thread->Terminate(value);
    }

    void WaitAll()
    {
        for (const auto& thread : m_threads)
            thread->Wait(INFINITE);
    }

    // Cancels, then waits at most the bound in all for the threads. A thread
    // still blocked then (in a call that cannot be cancelled) is retired with
    // keepAlive and replaced, so the caller never hangs on it. True when none
    // had to be retired.
    bool CancelAndWaitWithin(DWORD milliseconds, std::shared_ptr<void> keepAlive)
    {
        CancelAll(true);
        const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
        for (const auto& thread : m_threads) {
            const ULONGLONG now = ::GetTickCount64();
            thread->Wait(now < deadline ? static_cast<DWORD>(deadline - now) : 0);
        }
        const size_t count = m_threads.size();
        const bool retired = RetireRunningThreads(std::move(keepAlive));
        while (m_threads.size() < count)
            m_threads.push_back(MakeThread());
        return !retired;
    }

    void CancelAndWait()
    {
        CancelAll(true);
        WaitAll();
    }

    // Back to an empty, idle pool that StartAll can use again.
    void Stop()
    {
        CancelAndWait();
        m_pending->ClearTasks();
        m_canceled.ClearTasks();
    }

    CTaskQueue<TTask>& GetPending() { return *m_pending; }
    CTaskQueue<TTask>& GetCanceled() { return m_canceled; }
    size_t GetThreadCount() const { return m_threads.size(); }
    TThread& GetThread(size_t index) { return *m_threads[index]; }

protected:
    // What the running tasks reach besides their thread and the queue (the
    // client they report to); kept alive with retired threads.
    void SetKeepAlive(std::shared_ptr<void> keepAlive) { m_keepAlive = std::move(keepAlive); }

private:
    std::shared_ptr<TThread> MakeThread()
    {
        auto thread = std::make_shared<TThread>(m_pending.get());
        thread->SetLinger(m_linger);
        return thread;
    }

    void RetireRunningThreads() { RetireRunningThreads(m_keepAlive); }

    bool RetireRunningThreads(std::shared_ptr<void> keepAlive)
    {
        std::vector<std::shared_ptr<CThread>> running;
        for (auto it = m_threads.begin(); it != m_threads.end();) {
            if ((*it)->IsRunning()) {
                running.push_back(*it);
                it = m_threads.erase(it);
            } else {
                ++it;
            }
        }
        if (running.empty())
            return false;
        RetireThreads(std::move(running),
                      std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<void>>>(m_pending, keepAlive));
        return true;
    }

    std::vector<std::shared_ptr<TThread>> m_threads;
    // Shared so that retired threads can still look at it.
    std::shared_ptr<CTaskQueue<TTask>> m_pending = std::make_shared<CTaskQueue<TTask>>();
    CTaskQueue<TTask> m_canceled;
    std::shared_ptr<void> m_keepAlive;
    DWORD m_linger = 0;
};
