/*
 * Checks a timer mix-in that runs on either a multimedia timer or a window timer and reports both
 * as the same window message. The test window records the wParam of its ticks, and the tests pump
 * messages until two have come or wait to see that none do. They also cover the fallback when the
 * multimedia timer is refused, and a change of kind while running or stopped.
 */
#include "uikit/timers/HybridTimer.h"

#include "MixinHostWindow.h"
#include "Settle.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kTick = WM_APP;

class CTickMap : public CHybridTimerImpl<CTickMap, kTick, 1, 1000>
{
public:
    using CTimer = CHybridTimerImpl<CTickMap, kTick, 1, 1000>;

    // The tick message is taken here; messages not handled go on to the timer base through the
    // chain.
    BEGIN_MSG_MAP(CTickMap)
        MESSAGE_HANDLER(kTick, OnTick)
        CHAIN_MSG_MAP(CTimer)
    END_MSG_MAP()

    HWND m_hWnd = nullptr;
    std::vector<WPARAM> m_ticks;  // the wParam of each tick

private:
    LRESULT OnTick(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        m_ticks.push_back(wParam);
        return 0;
    }
};

using CTickWindow = fvt_test::CMixinHostWindow<CTickMap>;

MMRESULT FailingTimeSetEvent(UINT, UINT, LPTIMECALLBACK, DWORD_PTR, UINT)
{
    // timeSetEvent reports failure with 0.
    return 0;
}

// Replaces the timer function for a scope and passes nullptr at its end, so the tests that follow
// do not see the failing one.
struct CFailingMultimediaTimer
{
    CFailingMultimediaTimer() { SetTimeSetEventFunction(FailingTimeSetEvent); }
    ~CFailingMultimediaTimer() { SetTimeSetEventFunction(nullptr); }
};

}  // namespace

TEST(HybridTimer, MultimediaTicksArriveThroughTheQueueUntilStopped)
{
    CTickWindow window;
    ASSERT_TRUE(window.StartHybridTimer(5));
    EXPECT_TRUE(window.IsMultimediaTimerRunning());
    EXPECT_FALSE(window.IsTimerRunning());
    // A second start leaves the running timer alone.
    EXPECT_FALSE(window.StartHybridTimer(5));
    ASSERT_TRUE(fvt_test::PollUntil([&] { return window.m_ticks.size() >= 2; }));
    EXPECT_NE(window.m_ticks.front(), 0u);  // the multimedia timer's id

    window.StopHybridTimer();
    EXPECT_FALSE(window.IsHybridTimerRunning());
    // Cleared after the stop, so what turns up now would be a tick still queued at that moment or
    // one posted later.
    window.m_ticks.clear();
    fvt_test::Settle();
    EXPECT_TRUE(window.m_ticks.empty());
}

TEST(HybridTimer, WindowKindSendsTheTickWithWParamOne)
{
    CTickWindow window;
    window.SetUseMultimediaTimer(false);
    ASSERT_TRUE(window.StartHybridTimer(5));
    EXPECT_FALSE(window.IsMultimediaTimerRunning());
    ASSERT_TRUE(fvt_test::PollUntil([&] { return window.m_ticks.size() >= 2; }));
    // Compares with a list of ones of the same length, so a single different wParam fails the
    // test.
    EXPECT_EQ(window.m_ticks, std::vector<WPARAM>(window.m_ticks.size(), 1));
}

TEST(HybridTimer, RefusedMultimediaTimerFallsBackToTheWindowTimer)
{
    // Declared before the window, so it is destroyed after it and stays in force for the window's
    // whole life.
    CFailingMultimediaTimer failing;
    CTickWindow window;
    ASSERT_TRUE(window.StartHybridTimer(5));
    EXPECT_FALSE(window.IsMultimediaTimerRunning());
    EXPECT_TRUE(window.IsTimerRunning());
    ASSERT_TRUE(fvt_test::PollUntil([&] { return window.m_ticks.size() >= 2; }));
}

TEST(HybridTimer, ChangingTheKindRestartsARunningTimer)
{
    CTickWindow window;
    ASSERT_TRUE(window.StartHybridTimer(5));
    window.SetUseMultimediaTimer(false);
    EXPECT_FALSE(window.IsMultimediaTimerRunning());
    EXPECT_TRUE(window.IsTimerRunning());
    // The restart reuses the interval of 5 from the first start, since the change of kind passes
    // none.
    EXPECT_EQ(window.GetTimerElapse(), 5u);

    window.StopHybridTimer();
    window.SetUseMultimediaTimer(true);
    // Changing the kind of a stopped timer is just remembered and does not start it.
    EXPECT_FALSE(window.IsHybridTimerRunning());
}
