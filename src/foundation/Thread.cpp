/*
 * Starts OS threads, waits for them and closes their handles, and keeps alive those whose owner
 * has gone. Start stores what the new thread needs and creates it; ThreadMain sets up COM, runs
 * Execute and clears the running flag. A stop request is a flag that the body has to poll, so only
 * a successful Wait tells the owner that the thread is over. Retired threads sit in a process-wide
 * list under one mutex, swept on each retirement or count.
 */
#include "foundation/Thread.h"

#include "foundation/OsVersion.h"

#include <objbase.h>
#include <ole2.h>
#include <process.h>

#include <mutex>

namespace {

constexpr unsigned kExceptionExitCode = 0xFFFFFFFF;

HRESULT InitializeCom(ThreadComMode mode)
{
    switch (mode) {
    case ThreadComMode::COINIT:
        return ::CoInitialize(nullptr);
    case ThreadComMode::OLEINIT:
        return ::OleInitialize(nullptr);
    case ThreadComMode::MULTITHREADED:
        return ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    case ThreadComMode::NONE:
        break;
    }
    // NONE ends in a failure code, so ThreadMain, which undoes COM only after a success, undoes
    // nothing.
    return E_NOTIMPL;
}

void UninitializeCom(ThreadComMode mode)
{
    if (mode == ThreadComMode::OLEINIT)
        ::OleUninitialize();
    else
        ::CoUninitialize();
}

unsigned ExecuteCatchingAll(CThread& thread)
{
    try {
        return thread.Execute();
    } catch (...) {
        // Nothing may leave a thread; the owner sees only the exit code.
        return kExceptionExitCode;
    }
}

}  // namespace

bool CanCancelThreadIo()
{
    return IsVistaOrLater();
}

unsigned __stdcall CThreadHandle::ThreadMain(void* argument)
{
    // The fields are read once, before the body runs. Afterwards only the flag's address is used,
    // and it must stay valid until the thread has ended.
    const CThreadHandle& self = *static_cast<CThreadHandle*>(argument);
    CThread& thread = *self.m_thread;
    const ThreadComMode comMode = self.m_comMode;
    std::atomic<bool>* const running = self.m_running;

    // A failed COM setup does not keep the body from running. S_FALSE (already initialised) counts
    // as success and needs its matching uninitialise too.
    const HRESULT hr = InitializeCom(comMode);
    const unsigned exitCode = ExecuteCatchingAll(thread);
    if (SUCCEEDED(hr))
        UninitializeCom(comMode);
    if (running)
        running->store(false);
    return exitCode;
}

bool CThreadHandle::Start(CThread& thread, ThreadComMode comMode, unsigned stackSize, std::atomic<bool>* running)
{
    if (thread.IsExit())
        return false;
    if (m_handle) {
        DWORD exitCode = 0;
        if (::GetExitCodeThread(m_handle, &exitCode) && exitCode == STILL_ACTIVE)
            return true;
        // A handle that cannot be closed is kept rather than leaked.
        if (!Wait(INFINITE))
            return false;
    }
    // The qualified call bypasses overrides of Terminate and just clears the flag; a stop meant
    // for the previous run would otherwise end the new one at once.
    thread.CThread::Terminate(false);

    m_thread = &thread;
    m_comMode = comMode;
    m_running = running;
    // Created suspended so that the handle, id, running flag and priority are all in place before
    // the body starts. A stackSize of 0 takes the executable's default.
    const uintptr_t handle = ::_beginthreadex(nullptr, stackSize, &CThreadHandle::ThreadMain, this,
                                              CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION, &m_id);
    m_handle = reinterpret_cast<HANDLE>(handle);
    if (!m_handle) {
        m_id = 0;
        return false;
    }
    // Must precede ResumeThread: a short thread could otherwise clear the flag first, and this
    // store would then leave it true after the end. The TRUE passed below turns the priority boost
    // off.
    if (running)
        running->store(true);
    ::SetThreadPriority(m_handle, m_priority);
    ::SetThreadPriorityBoost(m_handle, TRUE);
    ::ResumeThread(m_handle);
    return true;
}

// A timeout or failed wait keeps the handle, so the call can be repeated. After a success the
// handle is gone and further calls return true at once.
bool CThreadHandle::Wait(DWORD milliseconds)
{
    if (!m_handle)
        return true;
    if (::WaitForSingleObject(m_handle, milliseconds) != WAIT_OBJECT_0)
        return false;
    ::CloseHandle(m_handle);
    m_handle = nullptr;
    m_id = 0;
    return true;
}

bool CThreadHandle::IsRunning() const
{
    DWORD exitCode = 0;
    return m_handle && ::GetExitCodeThread(m_handle, &exitCode) && exitCode == STILL_ACTIVE;
}

void CThreadHandle::CancelIo() const
{
    if (m_handle)
        ::CancelSynchronousIo(m_handle);
}

bool CThreadImpl2::Start()
{
    return m_handle.Start(*this, m_comMode, m_stackSize, &m_running);
}

bool CThreadImpl2::IsRunning() const
{
    // The flag drops shortly before the OS thread ends, so false here does not yet allow the
    // object to be destroyed; Wait decides that.
    return m_running.load() && m_handle.IsRunning();
}

bool RunWorkerCancellable(CWorkerThread& worker, const CTerminable& canceller, DWORD pollMs)
{
    if (!worker.Start())
        return false;
    // Terminate is repeated because cancelling I/O hits only a call that is blocking at that
    // moment; the worker may enter another one before it looks at its flag.
    while (!worker.Wait(pollMs)) {
        if (canceller.IsTerminated())
            worker.Terminate(true);
    }
    // The thread has ended here, so its error can be read without a lock.
    if (worker.HasErr())
        throw worker.GetErr();
    return true;
}

void WaitAnsweringSentMessages(CThread& thread, HANDLE handle)
{
    for (;;) {
        // Delivers what was sent before looking, so that a message already
        // waiting cannot be missed by the wait below.
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        // A successful Wait closes the handle, so the loop has to leave before handle is used
        // again below.
        if (thread.Wait(0))
            return;
        if (::MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_FAILED)
            return;
    }
}

namespace {

struct CRetiredThreads
{
    std::vector<std::shared_ptr<CThread>> threads;
    std::shared_ptr<void> keepAlive;
};

// Never freed: a thread may still run when the process ends, and freeing
// its object under it would crash the exit.
std::mutex& RetiredLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::vector<CRetiredThreads>& RetiredList()
{
    static auto* list = new std::vector<CRetiredThreads>;
    return *list;
}

bool HaveEnded(CRetiredThreads& retired)
{
    // Wait(0) also closes the handle of each ended thread. One still running keeps the whole
    // entry, and threads already closed answer true again in the next sweep.
    for (const std::shared_ptr<CThread>& thread : retired.threads) {
        if (!thread->Wait(0))
            return false;
    }
    return true;
}

// Called with the lock held.
void DropEnded(std::vector<CRetiredThreads>& list)
{
    std::erase_if(list, [](CRetiredThreads& retired) { return HaveEnded(retired); });
}

}  // namespace

void RetireThreads(std::vector<std::shared_ptr<CThread>> threads, std::shared_ptr<void> keepAlive)
{
    std::lock_guard<std::mutex> lock(RetiredLock());
    std::vector<CRetiredThreads>& list = RetiredList();
    // The sweep comes before the new entry is added, so that entry stays at least until a later
    // call to this function or GetRetiredThreadCount.
    DropEnded(list);
    list.push_back({std::move(threads), std::move(keepAlive)});
}

size_t GetRetiredThreadCount()
{
    std::lock_guard<std::mutex> lock(RetiredLock());
    std::vector<CRetiredThreads>& list = RetiredList();
    DropEnded(list);
    // An entry counts in full until its last thread ends: with two of three threads over, it still
    // adds 3.
    size_t count = 0;
    for (const CRetiredThreads& retired : list)
        count += retired.threads.size();
    return count;
}
