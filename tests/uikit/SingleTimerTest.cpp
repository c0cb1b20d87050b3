/*
 * Drives a one-timer mix-in and the message purge through real windows and a real message queue.
 * The timer tests start the timer on a host window, pump until ticks have landed in the map's
 * vector, then stop, restart or destroy and look at what still arrives. The purge tests post
 * messages, purge, and peek to see which ones are left.
 */
#include "uikit/timers/SingleTimer.h"

#include "MixinHostWindow.h"
#include "Settle.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT_PTR kTimerId = 7;

// The timer mix-in and its own handlers, chained the way the program's
// windows chain it: own entries first, the mix-in after.
class CTimerMap : public CSingleTimerImpl<CTimerMap, 10, kTimerId>
{
public:
    using CTimer = CSingleTimerImpl<CTimerMap, 10, kTimerId>;

    // Order matters here. WM_TIMER reaches OnTimer before the mix-in, while WM_DESTROY goes
    // through the mix-in first, so OnDestroy runs only if the mix-in leaves that message
    // unhandled, and it sees the timer state the mix-in left behind.
    BEGIN_MSG_MAP(CTimerMap)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        CHAIN_MSG_MAP(CTimer)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    END_MSG_MAP()

    HWND m_hWnd = nullptr;
    std::vector<UINT_PTR> m_ticks;
    bool m_sawDestroy = false;
    // Starts true so that a destroy handler that did not run cannot pass for a stopped timer.
    bool m_timerRanAtDestroy = true;

private:
    LRESULT OnTimer(UINT, WPARAM id, LPARAM, BOOL&)
    {
        m_ticks.push_back(id);
        return 0;
    }
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&)
    {
        m_sawDestroy = true;
        m_timerRanAtDestroy = IsTimerRunning();
        return 0;
    }
};

using CTimerWindow = fvt_test::CMixinHostWindow<CTimerMap>;

// Takes one message of exactly this number out of the queue without dispatching it, and tells
// whether there was one.
bool PeekRemove(HWND window, UINT msg)
{
    MSG m;
    return ::PeekMessageW(&m, window, msg, msg, PM_REMOVE) != FALSE;
}

}  // namespace

TEST(SingleTimer, FiresWithItsIdUntilStopped)
{
    CTimerWindow window;
    ASSERT_TRUE(window.StartTimer());
    EXPECT_EQ(window.GetTimerId(), kTimerId);
    ASSERT_TRUE(fvt_test::PollUntil([&] { return window.m_ticks.size() >= 2; }));
    // The expected vector holds the id once per recorded tick, so one comparison checks them all.
    EXPECT_EQ(window.m_ticks, std::vector<UINT_PTR>(window.m_ticks.size(), kTimerId));

    // A tick already queued when the timer stops must not arrive afterwards.
    ::PostMessageW(window.m_hWnd, WM_TIMER, kTimerId, 0);
    window.StopTimer();
    EXPECT_FALSE(window.IsTimerRunning());
    window.m_ticks.clear();
    // Any tick that would still come is dispatched before a message posted now.
    fvt_test::Settle();
    EXPECT_TRUE(window.m_ticks.empty());
}

TEST(SingleTimer, RestartKeepsTheIdAndTakesAnotherElapse)
{
    CTimerWindow window;
    ASSERT_TRUE(window.StartTimer());
    ASSERT_TRUE(window.StartTimer(5));
    EXPECT_EQ(window.GetTimerId(), kTimerId);
    EXPECT_EQ(window.GetTimerElapse(), 5u);
    ASSERT_TRUE(fvt_test::PollUntil([&] { return !window.m_ticks.empty(); }));
}

TEST(SingleTimer, DestroyStopsTheTimerAndLetsTheMessageOn)
{
    CTimerWindow window;
    ASSERT_TRUE(window.StartTimer());
    window.Destroy();
    EXPECT_TRUE(window.m_sawDestroy);
    EXPECT_FALSE(window.m_timerRanAtDestroy);
    EXPECT_FALSE(window.IsTimerRunning());
}

TEST(PurgeMessages, RemovesOnlyTheRangeOfTheWindow)
{
    fvt_test::CHiddenWindow window;
    fvt_test::CHiddenWindow other;
    const HWND handle = window.Handle();
    struct Case
    {
        UINT first;
        UINT last;
        bool purged1, purged2, purged3;
    };
    // A last of 0 purges the first message alone, and otherwise both ends are included. The peeks
    // below also remove what survived, so the next case starts with an empty queue.
    const Case cases[] = {
        {WM_APP + 1, 0, true, false, false},
        {WM_APP + 1, WM_APP + 2, true, true, false},
        {WM_APP + 2, WM_APP + 3, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.first - WM_APP << " last " << c.last);
        for (UINT msg = WM_APP + 1; msg <= WM_APP + 3; ++msg)
            ::PostMessageW(handle, msg, 0, 0);
        ::PostMessageW(other.Handle(), WM_APP + 1, 0, 0);
        PurgeMessages(handle, c.first, c.last);
        EXPECT_EQ(PeekRemove(handle, WM_APP + 1), !c.purged1);
        EXPECT_EQ(PeekRemove(handle, WM_APP + 2), !c.purged2);
        EXPECT_EQ(PeekRemove(handle, WM_APP + 3), !c.purged3);
        EXPECT_TRUE(PeekRemove(other.Handle(), WM_APP + 1));
    }
}

TEST(PurgeMessages, LeavesTheQuitMessageQueued)
{
    fvt_test::CHiddenWindow window;
    ::PostMessageW(window.Handle(), WM_TIMER, 1, 0);
    ::PostQuitMessage(3);
    // PeekMessage hands out WM_QUIT whatever message filter it is given, so a purge that removes
    // in a loop can pick it up. The quit must still be queued afterwards with its exit code 3.
    PurgeMessages(window.Handle(), WM_TIMER);
    MSG msg;
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    PurgeMessages(window.Handle(), WM_TIMER);
}
