/*
 * Runs real threads through start, stop, exit codes, COM setup and cancelled I/O. Each test hands
 * a body to a small thread subclass or a worker object, then steers it from the test thread with
 * an event, a pipe or a cancel flag. Results come back through atomics, the thread's exit code or
 * a rethrown exception. Objects that a body captures by reference are declared before the thread,
 * so that they are destroyed only after its destructor has waited for the body.
 */
#include "foundation/Exception.h"
#include "foundation/Thread.h"
#include "resources/strings/foundation.h"
#include "support/MessagePump.h"

#include <objbase.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

// A signalled-by-hand manual-reset event.
class CEvent
{
public:
    // Starts unsignalled. With manual reset, one Set lets later waits through as well, which the
    // second run in the lifecycle test depends on.
    CEvent() : m_handle(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~CEvent() { ::CloseHandle(m_handle); }
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void Set() { ::SetEvent(m_handle); }
    // The time limit keeps a test that never calls Set from hanging; false then means the wait
    // timed out or failed.
    bool WaitFor(DWORD ms = 20000) const { return ::WaitForSingleObject(m_handle, ms) == WAIT_OBJECT_0; }

private:
    HANDLE m_handle;
};

// Runs a body given by the test; counts its runs.
template <class TBase>
class CTestThread : public TBase
{
public:
    explicit CTestThread(std::function<unsigned(CTestThread&)> body) : m_body(std::move(body)) {}
    // The wait has to happen here and not in a base destructor: the thread may still be inside
    // Execute, which uses m_body and the counters, and these are gone once this destructor ends.
    ~CTestThread() override
    {
        this->SetExit(true);
        this->Wait(INFINITE);
    }

    // The body's return value becomes the thread's exit code. The run is counted before the body
    // starts, so a body that throws counts too.
    unsigned Execute() override
    {
        ++m_runs;
        m_lastThreadId = ::GetCurrentThreadId();
        return m_body(*this);
    }

    std::atomic<int> m_runs{0};
    std::atomic<DWORD> m_lastThreadId{0};

private:
    std::function<unsigned(CTestThread&)> m_body;
};

using CPlainThread = CTestThread<CThreadImpl<1, 0, 0>>;

// A pipe whose read end blocks until something is written.
class CPipe
{
public:
    // Both ends stay open for the life of the object. Nothing is written, so a read blocks until
    // it is cancelled; closing the write end early would fail it with a broken pipe instead.
    CPipe() { ::CreatePipe(&m_read, &m_write, nullptr, 0); }
    ~CPipe()
    {
        ::CloseHandle(m_read);
        ::CloseHandle(m_write);
    }
    CPipe(const CPipe&) = delete;
    CPipe& operator=(const CPipe&) = delete;

    // Blocks; the HRESULT of the failed read, or S_OK.
    HRESULT BlockingRead() const
    {
        char byte = 0;
        DWORD read = 0;
        return ::ReadFile(m_read, &byte, 1, &read, nullptr) ? S_OK : HRESULT_FROM_WIN32(::GetLastError());
    }

    HANDLE m_read = nullptr;
    HANDLE m_write = nullptr;
};

class CFlag : public CTerminable
{
public:
    bool IsTerminated() const override { return m_value; }
    std::atomic<bool> m_value{false};
};

// Gives STILL_ACTIVE (259) while the thread runs, so callers first poll until it has ended. They
// also read it before a successful Wait, which drops the handle.
DWORD ExitCodeOf(HANDLE thread)
{
    DWORD code = 0;
    ::GetExitCodeThread(thread, &code);
    return code;
}

// What CoInitializeEx(MTA) says on the calling thread: S_OK when COM was not
// initialised (undone at once), S_FALSE in a multithreaded apartment,
// RPC_E_CHANGED_MODE in a single-threaded one.
HRESULT ProbeApartment()
{
    const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // S_FALSE counts as success and also needs its CoUninitialize. RPC_E_CHANGED_MODE added no
    // reference, so undoing it would unbalance the thread's own initialisation.
    if (SUCCEEDED(hr))
        ::CoUninitialize();
    return hr;
}

}  // namespace

// The chain is step, work, thread: a stop request on the thread at the far end must be seen by
// step, two links away.
TEST(CanTerminate, AnswersForItsParentChain)
{
    CPlainThread thread([](CPlainThread&) { return 0u; });
    struct CWork : CCanTerminate
    {
    } work, step;
    EXPECT_FALSE(work.IsTerminated());
    EXPECT_NO_THROW(work.CheckTerminated());

    step.SetParent(&work);
    work.SetParent(&thread);
    EXPECT_FALSE(step.IsTerminated());

    thread.SetExit(true);
    EXPECT_TRUE(step.IsTerminated());
    try {
        step.CheckTerminated();
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_TERMINATED_BY_USER, e.m_id);
        EXPECT_EQ(L"Terminated by user", e.m_text);
    }
    // The exit flag is lowered first, so that the next answer can come from the terminate flag
    // alone.
    thread.SetExit(false);
    thread.Terminate(true);
    EXPECT_TRUE(step.IsTerminated());
}

TEST(ThreadImpl, LifecycleOfOneThreadObject)
{
    CEvent release;
    CPlainThread thread([&](CPlainThread&) {
        release.WaitFor();
        return 7u;
    });
    EXPECT_TRUE(thread.Wait(0)) << "never started";
    EXPECT_FALSE(thread.IsRunning());

    // With the exit flag up, Start refuses and creates no thread, hence the null handle. Lowering
    // the flag makes the same object startable again.
    thread.SetExit(true);
    EXPECT_FALSE(thread.Start());
    EXPECT_EQ(nullptr, thread.GetThreadHandle());
    thread.SetExit(false);

    ASSERT_TRUE(thread.Start());
    const HANDLE handle = thread.GetThreadHandle();
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_EQ(THREAD_PRIORITY_IDLE, ::GetThreadPriority(handle));
    // The body is still blocked on the event, so a zero wait times out, and a wait that fails this
    // way leaves the handle in place.
    EXPECT_FALSE(thread.Wait(0));
    EXPECT_EQ(handle, thread.GetThreadHandle());

    // Start while running: the same thread, and the terminate flag stays.
    thread.Terminate(true);
    EXPECT_TRUE(thread.Start());
    EXPECT_EQ(handle, thread.GetThreadHandle());
    EXPECT_TRUE(thread.IsTerminated());

    release.Set();
    // Polls rather than waits, because a successful Wait clears the handle and the exit code could
    // no longer be read.
    ASSERT_TRUE(fvt_test::PollUntil([&] { return !thread.IsRunning(); }));
    EXPECT_EQ(7u, ExitCodeOf(thread.GetThreadHandle()));

    // Start after the end: a new run with the terminate flag cleared.
    ASSERT_TRUE(thread.Start());
    // The flag raised by Terminate during the first run must not cancel the second. The event is
    // still set, so this run ends without another Set.
    EXPECT_FALSE(thread.IsTerminated());
    EXPECT_TRUE(thread.Wait(INFINITE));
    EXPECT_EQ(nullptr, thread.GetThreadHandle());
    EXPECT_EQ(0u, thread.GetThreadId());
    // Only two Starts ran the body: the refused one and the one made while running added nothing.
    EXPECT_EQ(2, thread.m_runs.load());
}

// An exception must not leave the thread function, where it would end the process. The three
// throwers cover the program's own exception, a standard one and a type derived from neither; each
// ends as -1, read as the DWORD 0xFFFFFFFF.
TEST(ThreadImpl, EscapingExceptionBecomesExitCodeMinusOne)
{
    const std::function<void()> throwers[] = {
        [] { throw my::CException(IDS_INTERNAL_ERROR); },
        [] { throw std::runtime_error("x"); },
        [] { throw 42; },
    };
    for (const auto& thrower : throwers) {
        CPlainThread thread([&](CPlainThread&) {
            thrower();
            return 0u;
        });
        ASSERT_TRUE(thread.Start());
        ASSERT_TRUE(fvt_test::PollUntil([&] { return !thread.IsRunning(); }));
        EXPECT_EQ(0xFFFFFFFFu, ExitCodeOf(thread.GetThreadHandle()));
        EXPECT_TRUE(thread.Wait(INFINITE));
    }
}

TEST(ThreadImpl, ComApartmentOfEachMode)
{
    // E_FAIL is none of the expected answers, so a body that never ran cannot pass the first
    // check.
    std::atomic<HRESULT> seen{E_FAIL};
    CPlainThread plain([&](CPlainThread&) {
        seen = ProbeApartment();
        return 0u;
    });
    ASSERT_TRUE(plain.Start());
    ASSERT_TRUE(plain.Wait(INFINITE));
    EXPECT_EQ(RPC_E_CHANGED_MODE, seen.load()) << "CoInitialize makes a single-threaded apartment";

    // The probe runs inside the thread body, after the mode has taken effect: S_OK means that COM
    // was left alone, S_FALSE that the thread had already joined the multithreaded apartment.
    const struct
    {
        ThreadComMode mode;
        HRESULT probe;
    } cases[] = {
        {ThreadComMode::NONE, S_OK},
        {ThreadComMode::COINIT, RPC_E_CHANGED_MODE},
        {ThreadComMode::OLEINIT, RPC_E_CHANGED_MODE},
        {ThreadComMode::MULTITHREADED, S_FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        CTestThread<CThreadImpl2> thread([&](CTestThread<CThreadImpl2>&) {
            seen = ProbeApartment();
            return 0u;
        });
        // Set before Start, since the mode is applied on the new thread ahead of its body.
        thread.m_comMode = c.mode;
        EXPECT_FALSE(thread.IsRunning());
        ASSERT_TRUE(thread.Start());
        ASSERT_TRUE(thread.Wait(INFINITE));
        EXPECT_FALSE(thread.IsRunning());
        EXPECT_EQ(c.probe, seen.load());
    }
}

TEST(ThreadImpl, TerminateOfTheIoKindAbortsABlockingRead)
{
    CPipe pipe;
    // BlockingRead returns S_OK or a failure, never S_FALSE, so this start value shows whether the
    // read ever came back.
    std::atomic<HRESULT> readResult{S_FALSE};
    CTestThread<CThreadImpl<1, 1, 0>> thread([&](auto&) {
        readResult = pipe.BlockingRead();
        return 0u;
    });
    ASSERT_TRUE(thread.Start());
    // Cancel until the read has begun and been aborted; the request finds
    // nothing while the thread has not reached the read yet.
    ASSERT_TRUE(fvt_test::PollUntil([&] {
        thread.Terminate(true);
        return !thread.IsRunning();
    }));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_OPERATION_ABORTED), readResult.load());
}

// An exception thrown on the worker thread reaches the caller of RunWorkerCancellable with its id
// and text intact. The same call returns true, with no error stored, when the body ends normally.
TEST(WorkerThread, RethrowsTheErrorOfItsBody)
{
    CFlag canceller;
    auto failing = [] { throw my::CException(IDS_INTERNAL_ERROR, L"worker"); };
    CWorkerThreadImpl<decltype(failing)> worker(failing);
    try {
        RunWorkerCancellable(worker, canceller, 10);
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_INTERNAL_ERROR, e.m_id);
        EXPECT_EQ(L"Internal error\n\nworker", e.m_text);
    }

    std::atomic<int> runs{0};
    auto counting = [&runs] { ++runs; };
    CWorkerThreadImpl<decltype(counting)> quiet(counting);
    EXPECT_TRUE(RunWorkerCancellable(quiet, canceller, 10));
    EXPECT_EQ(1, runs.load());
    EXPECT_FALSE(quiet.HasErr());
}

TEST(WorkerThread, CancellerAbortsTheBlockedIoOfTheWorker)
{
    CPipe pipe;
    CFlag canceller;
    // Raised before the worker starts, so the cancel request may come before the read has begun
    // and must still end it.
    canceller.m_value = true;
    auto read = [&pipe] {
        const HRESULT hr = pipe.BlockingRead();
        // Turns the aborted read into an exception, so that the HRESULT travels back to the
        // calling thread in m_hr.
        if (FAILED(hr))
            throw my::CException(IDS_FAILED_READ_FILE, hr, L"pipe");
    };
    CIOWorkerThreadImpl<decltype(read)> worker(read);
    try {
        RunWorkerCancellable(worker, canceller, 10);
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_FAILED_READ_FILE, e.m_id);
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_OPERATION_ABORTED), e.m_hr);
    }
}

TEST(WorkerThread, AWorkerThatCannotStartIsReported)
{
    CFlag canceller;
    auto body = [] {};
    CWorkerThreadImpl<decltype(body)> worker(body);
    // The exit flag makes Start refuse, as in the lifecycle test; the caller learns of it from the
    // false result, not from an exception.
    worker.SetExit(true);
    EXPECT_FALSE(RunWorkerCancellable(worker, canceller, 10));
}
