/*
 * Tests the message loop and the module that keeps one loop per thread. Logging filters and idle
 * handlers share one Log, so a single comparison shows both who ran and in what order. Some tests
 * drive Run with messages posted to the test's own thread; others call PreTranslateMessage or
 * IsIdleMessage directly with hand-made messages. The loops hold pointers to filters and handlers
 * that live on the test's stack.
 */
#include "atl/AtlApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Log = std::vector<std::wstring>;

class CFilter : public WTL::CMessageFilter
{
public:
    CFilter(Log& log, std::wstring name, std::function<bool(MSG*)> claim)
        : m_log(log), m_name(std::move(name)), m_claim(std::move(claim))
    {
    }

    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Window messages and system messages are passed over unlogged, so stray traffic on the
        // thread cannot disturb the expected log. The logged number is the offset from WM_APP.
        if (msg->hwnd || msg->message < WM_APP)
            return FALSE;
        m_log.push_back(m_name + L" " + std::to_wstring(msg->message - WM_APP));
        return m_claim(msg);
    }

private:
    Log& m_log;
    std::wstring m_name;
    std::function<bool(MSG*)> m_claim;
};

class CIdle : public WTL::CIdleHandler
{
public:
    CIdle(Log& log, std::wstring name, std::function<void()> action = {})
        : m_log(log), m_name(std::move(name)), m_action(std::move(action))
    {
    }

    BOOL OnIdle() override
    {
        m_log.push_back(m_name);
        // The exchange empties m_action before the call, so the action runs in the first idle
        // phase only and a later phase would not post its messages again.
        if (m_action)
            std::exchange(m_action, nullptr)();
        return FALSE;
    }

private:
    Log& m_log;
    std::wstring m_name;
    std::function<void()> m_action;
};

TEST(MessageLoopTest, RunsIdleHandlersInOrderAndFiltersNewestFirst)
{
    Log log;
    const DWORD thread = ::GetCurrentThreadId();
    CFilter older(log, L"older", [](MSG*) { return true; });
    // Claims only WM_APP + 1 and ends the loop with it. WM_APP + 2 is declined here and goes on to
    // the older filter, which claims it, giving "newer 2", "older 2"; then "newer 1" appears
    // alone.
    CFilter newer(log, L"newer", [](MSG* msg) {
        if (msg->message != WM_APP + 1)
            return false;
        ::PostQuitMessage(7);
        return true;
    });
    // Posting from the idle handler guarantees that the idle phase comes first in the log. WM_APP
    // + 2 goes before WM_APP + 1 because the latter ends the loop.
    CIdle first(log, L"idle 1", [thread] {
        ::PostThreadMessageW(thread, WM_APP + 2, 0, 0);
        ::PostThreadMessageW(thread, WM_APP + 1, 0, 0);
    });
    CIdle second(log, L"idle 2");

    WTL::CMessageLoop loop;
    EXPECT_TRUE(loop.AddMessageFilter(&older));
    EXPECT_TRUE(loop.AddMessageFilter(&newer));
    EXPECT_FALSE(loop.AddMessageFilter(&newer));
    EXPECT_TRUE(loop.AddIdleHandler(&first));
    EXPECT_TRUE(loop.AddIdleHandler(&second));

    EXPECT_EQ(7, loop.Run());
    EXPECT_EQ((Log{L"idle 1", L"idle 2", L"newer 2", L"older 2", L"newer 1"}), log);

    EXPECT_TRUE(loop.RemoveMessageFilter(&older));
    EXPECT_FALSE(loop.RemoveMessageFilter(&older));
    EXPECT_TRUE(loop.RemoveIdleHandler(&second));
}

TEST(MessageLoopTest, AFilterMayRemoveItselfWhileItRuns)
{
    Log log;
    WTL::CMessageLoop loop;
    // The lambda is built before the filter it has to remove, so it reaches that filter through
    // this pointer, which is set afterwards.
    CFilter* self = nullptr;
    CFilter remover(log, L"remover", [&loop, &self](MSG*) {
        loop.RemoveMessageFilter(self);
        return false;
    });
    self = &remover;
    CFilter other(log, L"other", [](MSG*) { return false; });
    // Filters run newest first, so adding the remover last makes it run before the other one. Its
    // removal shifts the list during the walk, and the other filter must still get the same
    // message.
    loop.AddMessageFilter(&other);
    loop.AddMessageFilter(&remover);

    MSG msg{nullptr, WM_APP + 3, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(loop.PreTranslateMessage(&msg));
    EXPECT_FALSE(loop.PreTranslateMessage(&msg));
    // The first pass logs both filters, the second only the one that is left.
    EXPECT_EQ((Log{L"remover 3", L"other 3", L"other 3"}), log);
}

TEST(MessageLoopTest, MouseMovesPaintingAndTheCaretBlinkStartNoIdlePhase)
{
    WTL::CMessageLoop loop;
    const struct
    {
        UINT message;
        BOOL idle;
    } cases[] = {{WM_MOUSEMOVE, FALSE}, {WM_NCMOUSEMOVE, FALSE}, {WM_PAINT, FALSE}, {0x0118, FALSE},
                 {WM_TIMER, TRUE},      {WM_KEYDOWN, TRUE},      {WM_APP, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        MSG msg{nullptr, c.message, 0, 0, 0, {0, 0}};
        EXPECT_EQ(c.idle, loop.IsIdleMessage(&msg));
    }
}

TEST(MessageLoopTest, ARegisteredTickStartsNoIdlePhaseUntilItsWindowGoes)
{
    WTL::CMessageLoop loop;
    // Made-up values: the tick list is only asked to compare them, and no window is created.
    const HWND ticking = reinterpret_cast<HWND>(0x1234);
    const HWND other = reinterpret_cast<HWND>(0x5678);
    EXPECT_TRUE(loop.AddTickMessage(ticking, WM_APP));
    EXPECT_TRUE(loop.AddTickMessage(ticking, WM_TIMER));
    // A registration is a pair of window and message: a second message for the same window is
    // accepted, a repeated pair or a null window is refused.
    EXPECT_FALSE(loop.AddTickMessage(ticking, WM_APP));
    EXPECT_FALSE(loop.AddTickMessage(nullptr, WM_APP));
    const struct
    {
        HWND window;
        UINT message;
        BOOL idle;
    } cases[] = {{ticking, WM_APP, FALSE}, {ticking, WM_TIMER, FALSE}, {ticking, WM_NULL, TRUE},
                 {ticking, WM_KEYDOWN, TRUE}, {other, WM_APP, TRUE},     {other, WM_TIMER, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        MSG msg{c.window, c.message, 0, 0, 0, {0, 0}};
        EXPECT_EQ(c.idle, loop.IsIdleMessage(&msg));
    }
    // One call drops both of the window's registrations, which is why the second call finds
    // nothing to remove.
    EXPECT_TRUE(loop.RemoveTickMessages(ticking));
    EXPECT_FALSE(loop.RemoveTickMessages(ticking));
    MSG msg{ticking, WM_APP, 0, 0, 0, {0, 0}};
    EXPECT_TRUE(loop.IsIdleMessage(&msg));
}

// GetMessageW fails only on a broken call, and then fails again at once:
// the loop ends instead of spinning.
class CFailingReadLoop : public WTL::CMessageLoop
{
public:
    // Tells a loop that stopped at the first failure from one that tried again.
    int m_reads = 0;

protected:
    BOOL GetNextMessage(MSG*) override
    {
        ++m_reads;
        return -1;
    }
};

TEST(MessageLoopTest, AFailedReadEndsTheLoopWithExitCodeTwo)
{
    CFailingReadLoop loop;
    EXPECT_EQ(2, loop.Run());
    EXPECT_EQ(1, loop.m_reads);
}

TEST(AppModuleTest, KeepsOneMessageLoopPerThread)
{
    WTL::CMessageLoop loop;
    WTL::CMessageLoop another;
    ASSERT_TRUE(_Module.AddMessageLoop(&loop));
    EXPECT_FALSE(_Module.AddMessageLoop(&another));
    EXPECT_EQ(&loop, _Module.GetMessageLoop());

    // Starts out non-null, so a null afterwards can only come from the lookup on the other thread.
    WTL::CMessageLoop* seenElsewhere = &another;
    std::thread([&seenElsewhere] { seenElsewhere = _Module.GetMessageLoop(); }).join();
    EXPECT_EQ(nullptr, seenElsewhere);

    // The module holds the address of a local loop, so it has to be removed before the test
    // returns.
    EXPECT_TRUE(_Module.RemoveMessageLoop());
    EXPECT_FALSE(_Module.RemoveMessageLoop());
    EXPECT_EQ(nullptr, _Module.GetMessageLoop());
}

TEST(AppModuleTest, IsTheModuleThatComObjectsLock)
{
    EXPECT_EQ(static_cast<ATL::CAtlModule*>(&_Module), ATL::_pAtlModule);
    // The module is shared by the whole test program, so the count is compared with its starting
    // value and not with zero.
    const LONG before = _Module.GetLockCount();
    _Module.Lock();
    EXPECT_EQ(before + 1, ATL::_pAtlModule->GetLockCount());
    _Module.Unlock();
    EXPECT_EQ(before, _Module.GetLockCount());
}

}  // namespace
