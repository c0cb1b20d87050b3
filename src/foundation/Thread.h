#pragma once

#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "foundation/Terminable.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

// A thread object: the owner starts, terminates and waits for it; the running
// thread polls IsTerminated. Owners call SetExit or Terminate, then Wait until
// it returns true, before they destroy the object: destruction stops nothing.
class CThread : public CTerminable
{
public:
    bool IsTerminated() const override { return IsExit() || m_terminate.load(std::memory_order_relaxed); }
    virtual ~CThread() = default;

    // The thread body, run on the new thread; its result is the exit code.
    virtual unsigned Execute() = 0;
    // True when a thread runs afterwards (new or already running).
    virtual bool Start() = 0;
    // True when no thread handle is held any more; INFINITE waits without limit.
    virtual bool Wait(DWORD milliseconds) = 0;
    virtual bool IsExit() const { return m_exit.load(std::memory_order_relaxed); }
    virtual bool IsRunning() const = 0;
    // Asks the current run to stop; never waits.
    virtual void Terminate(bool value) { m_terminate.store(value, std::memory_order_relaxed); }
    // Asks the object to stop for good; Start refuses while it is set.
    virtual void SetExit(bool value) { m_exit.store(value, std::memory_order_relaxed); }

protected:
    CThread() = default;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

private:
    std::atomic<bool> m_terminate{false};
    std::atomic<bool> m_exit{false};
};

// COM initialisation of a thread, undone in kind when it succeeded.
enum class ThreadComMode { NONE = 0, COINIT = 1, OLEINIT = 2, MULTITHREADED = 3 };

// The handle of one OS thread and what its procedure needs, shared by the
// thread classes. Used on the owner's thread only.
class CThreadHandle
{
public:
    CThreadHandle() = default;
    CThreadHandle(const CThreadHandle&) = delete;
    CThreadHandle& operator=(const CThreadHandle&) = delete;

    // Refused while the exit flag is set; true at once while the thread still
    // runs. Otherwise closes the ended thread, clears the terminate flag and
    // creates the thread suspended, sets its priority without boost and
    // resumes it. running, when given, is set before the thread runs and
    // cleared by the thread as its last step.
    bool Start(CThread& thread, ThreadComMode comMode, unsigned stackSize, std::atomic<bool>* running = nullptr);
    bool Wait(DWORD milliseconds);
    bool IsRunning() const;
    // CancelSynchronousIo on the thread when one is held; errors are ignored.
    void CancelIo() const;

    HANDLE Get() const { return m_handle; }
    unsigned GetId() const { return m_id; }

    int m_priority = THREAD_PRIORITY_IDLE;

private:
    static unsigned __stdcall ThreadMain(void* argument);

    HANDLE m_handle = nullptr;
    unsigned m_id = 0;
    // Read by the new thread; written only before it is created.
    CThread* m_thread = nullptr;
    ThreadComMode m_comMode = ThreadComMode::NONE;
    std::atomic<bool>* m_running = nullptr;
};

// Threads whose settings are template parameters. Every use passes 1 for
// TComInit (CoInitialize) and 0 for TReserved; TCancelIo = 1 makes Terminate
// and SetExit with true cancel the thread's blocking I/O (Windows 6.0 on).
template <int TComInit, int TCancelIo, int TReserved>
class CThreadImpl : public CThread
{
    static_assert(TComInit == 1 && TReserved == 0, "no other thread kind exists");

public:
    unsigned Execute() override { return 0; }
    bool Start() override;
    bool Wait(DWORD milliseconds) override { return m_handle.Wait(milliseconds); }
    bool IsRunning() const override { return m_handle.IsRunning(); }
    void Terminate(bool value) override;
    void SetExit(bool value) override;

    HANDLE GetThreadHandle() const { return m_handle.Get(); }
    unsigned GetThreadId() const { return m_handle.GetId(); }

protected:
    CThreadHandle m_handle;
};

// A thread whose COM mode and stack size are fields.
class CThreadImpl2 : public CThread
{
public:
    unsigned Execute() override { return 0; }
    bool Start() override;
    bool Wait(DWORD milliseconds) override { return m_handle.Wait(milliseconds); }
    bool IsRunning() const override;

    HANDLE GetThreadHandle() const { return m_handle.Get(); }
    unsigned GetThreadId() const { return m_handle.GetId(); }

    ThreadComMode m_comMode = ThreadComMode::NONE;
    unsigned m_stackSize = 0;

protected:
    CThreadHandle m_handle;

private:
    // Set by Start, cleared by the thread as it returns.
    std::atomic<bool> m_running{false};
};

// A thread that keeps the error of its body for the owner to rethrow after Wait.
class CWorkerThread : public CThreadImpl2, public CHasErr<my::CException>
{
};

// Runs one bound call (stored by value) under the error guard.
template <class TCall>
class CWorkerThreadImpl : public CWorkerThread
{
public:
    explicit CWorkerThreadImpl(TCall call) : m_call(std::move(call)) {}

    unsigned Execute() override
    {
        InvokeCapturingError(m_err, m_call);
        return 0;
    }

private:
    TCall m_call;
};

// The same worker whose Terminate and SetExit with true first cancel its
// blocking I/O, on every Windows version.
template <class TCall>
class CIOWorkerThreadImpl : public CWorkerThreadImpl<TCall>
{
public:
    using CWorkerThreadImpl<TCall>::CWorkerThreadImpl;

    void Terminate(bool value) override
    {
        if (value)
            this->m_handle.CancelIo();
        CWorkerThreadImpl<TCall>::Terminate(value);
    }

    void SetExit(bool value) override
    {
        if (value)
            this->m_handle.CancelIo();
        CWorkerThreadImpl<TCall>::SetExit(value);
    }
};

// Runs the worker to its end while the calling thread polls the canceller
// every pollMs; when it asks to stop, the worker is terminated (which cancels
// its blocking I/O) on every poll until it ends. Then rethrows a copy of the
// error of the worker's body. False when the worker could not be started.
bool RunWorkerCancellable(CWorkerThread& worker, const CTerminable& canceller, DWORD pollMs = 100);

// Waits for the thread (whose handle is given) to end while answering the
// messages other threads send to this one, so that a worker waiting in a
// prompt sent to this thread can finish. Posted messages stay queued.
void WaitAnsweringSentMessages(CThread& thread, HANDLE handle);

// Keeps threads that were told to end but could not be waited for (their
// owner went while answering a message one of them sent) together with what
// they still use, until they have ended. Each call lets go of those that
// ended since. The threads must not need their owner any more.
void RetireThreads(std::vector<std::shared_ptr<CThread>> threads, std::shared_ptr<void> keepAlive);
// The threads of the retirements whose threads have not all ended.
size_t GetRetiredThreadCount();

// Whether Terminate and SetExit of CThreadImpl<.., 1, ..> and of the pool
// threads cancel blocking I/O.
bool CanCancelThreadIo();

template <int TComInit, int TCancelIo, int TReserved>
bool CThreadImpl<TComInit, TCancelIo, TReserved>::Start()
{
    return m_handle.Start(*this, ThreadComMode::COINIT, 0);
}

template <int TComInit, int TCancelIo, int TReserved>
void CThreadImpl<TComInit, TCancelIo, TReserved>::Terminate(bool value)
{
    if (TCancelIo && value && CanCancelThreadIo())
        m_handle.CancelIo();
    CThread::Terminate(value);
}

template <int TComInit, int TCancelIo, int TReserved>
void CThreadImpl<TComInit, TCancelIo, TReserved>::SetExit(bool value)
{
    if (TCancelIo && value && CanCancelThreadIo())
        m_handle.CancelIo();
    CThread::SetExit(value);
}
