/*
 * Runs the slideshow inside the panel and frame of the test bed: a test fires tick events at the
 * main view's listeners and counts the command slots that were run as a result. This covers what
 * the step tests script by hand, namely judging from real windows, held keys and the document
 * whether something holds, and the wiring to the commands, the finished message and the display
 * call. Tick times are calculated from the start of the current period, so no test waits for one
 * to pass.
 */
#include "PanelBed.h"
#include "app/CommandSlots.h"
#include "resources/strings/commands.h"

#include "app/SlideshowHold.h"
#include "support/MessagePump.h"
#include "uikit/messages/Msg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace {

using app_test::CAutoScrollRouter;
using app_test::PanelTest;
using app_test::Script;

// Counts the calls that keep the display on.
std::vector<EXECUTION_STATE>& DisplayCalls()
{
    static std::vector<EXECUTION_STATE> calls;
    return calls;
}

// Installed as a function pointer, so it can hold no state of its own. The calls go to a static
// list, which SetUp clears for each test.
EXECUTION_STATE WINAPI RecordDisplayCall(EXECUTION_STATE flags)
{
    DisplayCalls().push_back(flags);
    return 0;
}

// Remembers the texts it was given and shows nothing.
class CRecordingPopup : public ::CMsg
{
public:
    // Returns at once as if OK had been pressed, since a real message box would block the test.
    int Show(const std::wstring& text, UINT) override
    {
        texts.push_back(text);
        return IDOK;
    }
    std::vector<std::wstring> texts;
};

// Sets the keys held for this thread, and puts them back.
class CHeldKeys
{
public:
    explicit CHeldKeys(std::initializer_list<int> keys)
    {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        ::memcpy(state, m_saved, sizeof(state));
        // The high bit marks a key as down. SetKeyboardState changes what GetKeyState reports on
        // this thread and presses nothing for other programs.
        for (const int key : keys)
            state[key] = 0x80;
        ::SetKeyboardState(state);
    }
    ~CHeldKeys() { ::SetKeyboardState(m_saved); }
    // A copy would put the saved keys back a second time, possibly over a newer state.
    CHeldKeys(const CHeldKeys&) = delete;
    CHeldKeys& operator=(const CHeldKeys&) = delete;

private:
    BYTE m_saved[256]{};
};

class Slideshow : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // The base class may have skipped or failed, and then there may be no panel to set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        DisplayCalls().clear();
        m_previousDisplay = fvt::SetKeepDisplayOnFunction(&RecordDisplayCall);
        m_router.emplace();
        Panel().SetFinishedMsgSink(&m_popup);
        Panel().SetSlideshowTime(1000);
        ::SetActiveWindow(Frame().m_hWnd);
        Panel().SetPlayImage(true);
        // Forgets what was run while setting up, so each test counts its slots from zero.
        Script().runs.clear();
    }
    void TearDown() override
    {
        // The popup is a member of this fixture, so the panel must let go of it first. The bed is
        // missing when SetUp was skipped.
        if (m_bed)
            Panel().SetFinishedMsgSink(nullptr);
        m_router.reset();
        if (m_previousDisplay)
            fvt::SetKeepDisplayOnFunction(nullptr);
        PanelTest::TearDown();
    }

    // A tick of the main view at time now with the flags.
    void Tick(DWORD now, DWORD flags = 0)
    {
        fvt::CTickStatus status;
        status.m_status = flags;
        status.m_time = now;
        View().GetTickStatusListeners().Fire(&View(), &status);
    }
    // An advance ends in one of these four slots, so the sum counts advances whichever way they
    // went.
    size_t Advances() const
    {
        return Script().CountSlot(fvt::kNextPageSlot) + Script().CountSlot(fvt::kOpenNextSlot)
               + Script().CountSlot(fvt::kScrollToFirstSlot) + Script().CountSlot(fvt::kStopSlot);
    }
    // The start of the current period. Tests build their tick times from it, because the panel
    // began playing at a time they do not choose.
    DWORD Started() { return Panel().GetSlideShowIdle().GetLast(); }

    fvt::KeepDisplayOnFunction m_previousDisplay = nullptr;
    std::optional<CAutoScrollRouter> m_router;
    CRecordingPopup m_popup;
};

}  // namespace

TEST_F(Slideshow, EnumThreadWindowsCountsOnlyVisibleWindowsWithAnArea)
{
    EXPECT_FALSE(fvt::IsUserBusy()) << "the frame alone";
    const HWND hidden = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    // Each of the two windows lacks one condition: the first has an area but is hidden, this one
    // is visible but has no area. Showing the first is then enough to make the user count as busy.
    const HWND empty =
        ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 10, 10, 0, 0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(fvt::IsUserBusy());
    ::ShowWindow(hidden, SW_SHOWNA);
    EXPECT_TRUE(fvt::IsUserBusy());
    ::DestroyWindow(hidden);
    ::DestroyWindow(empty);
}

TEST_F(Slideshow, HoldsWhileTheViewOrTheUserIsBusy)
{
    const DWORD start = Started();
    const struct
    {
        const char* name;
        DWORD flags;
    } busyFlags[] = {{"an action", 1}, {"a motion", 2}, {"a listing", 8}};
    DWORD now = start;
    for (const auto& c : busyFlags) {
        SCOPED_TRACE(c.name);
        // Five times the period, so an advance would be due on each of these ticks if the flag did
        // not hold it.
        now += 5000;
        Tick(now, c.flags);
        EXPECT_EQ(0u, Advances());
        EXPECT_EQ(now, Started()) << "the period counts again";
        ASSERT_FALSE(m_router->m_restarts.empty());
        EXPECT_EQ(now, m_router->m_restarts.back()) << "the auto-scroll's wait counts again";
    }
    EXPECT_TRUE(m_router->m_ticks.empty()) << "a held tick does not run the auto-scroll";

    m_bed->Doc().SetOpening(true);
    now += 5000;
    Tick(now);
    m_bed->Doc().SetOpening(false);
    EXPECT_EQ(0u, Advances());
    EXPECT_EQ(now, Started());

    // Created on this thread, so it counts beside the frame as a second visible window, much like
    // an open dialog.
    const HWND dialog =
        ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr, nullptr, nullptr);
    now += 5000;
    Tick(now);
    ::DestroyWindow(dialog);
    EXPECT_EQ(0u, Advances()) << "a second window";

    // Held keys matter only while a window of this thread is active, so this part is left out
    // where the frame could not be activated.
    if (::GetActiveWindow() != nullptr) {
        CHeldKeys ctrl({VK_CONTROL});
        now += 5000;
        Tick(now);
        EXPECT_EQ(0u, Advances()) << "Ctrl over the active frame";
    }
    // Ctrl was released at the end of the block above, so this tick shows that each hold ended
    // with its cause.
    now += 5000;
    Tick(now);
    EXPECT_EQ(1u, Advances()) << "nothing holds any more";
}

TEST_F(Slideshow, KeysHeldOverAnotherProgramDoNotHold)
{
    // Another program's window is a window of another thread: activating it
    // leaves this thread without an active window.
    std::atomic<HWND> other{nullptr};
    std::atomic<bool> quit{false};
    std::thread thread([&] {
        const HWND window = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, nullptr,
                                              nullptr, nullptr, nullptr);
        other = window;
        // The window needs a thread that handles its messages, or activating it could stall.
        while (!quit) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageW(&msg);
            ::Sleep(1);
        }
        ::DestroyWindow(window);
    });
    ASSERT_TRUE(fvt_test::PollUntil([&] { return other.load() != nullptr; }));
    ::SetForegroundWindow(other);
    // Windows may refuse the change of foreground window. The test then cannot reach its situation
    // and is skipped at the end instead of failing.
    const bool inactive = fvt_test::PollUntil([] { return ::GetActiveWindow() == nullptr; });
    if (inactive) {
        CHeldKeys ctrl({VK_CONTROL, VK_LBUTTON});
        Tick(Started() + 1000);
        EXPECT_EQ(1u, Advances());
    }
    // A window can be destroyed only by the thread that created it, so the thread is told to
    // finish and does this itself. It must be joined before the skip below, which returns from the
    // test.
    quit = true;
    thread.join();
    if (!inactive)
        GTEST_SKIP() << "the other thread's window could not become active here";
}

TEST_F(Slideshow, ThePeriodCountsFromTheLoadedPage)
{
    const DWORD start = Started();
    Tick(start + 999);
    EXPECT_EQ(0u, Advances());
    // An unfinished page starts the period again, so 2499 is 999 ms in and the tick at 2500
    // advances.
    Tick(start + 1500, 4);
    EXPECT_EQ(0u, Advances()) << "the page is not loaded";
    EXPECT_EQ(start + 1500, Started());
    Tick(start + 2499);
    EXPECT_EQ(0u, Advances());
    Tick(start + 2500);
    EXPECT_EQ(1u, Script().CountSlot(fvt::kNextPageSlot));
    EXPECT_EQ(start + 2500, Started());
}

TEST_F(Slideshow, TheAutoScrollStepsTheTimingAndItsEndAdvancesAtOnce)
{
    const DWORD start = Started();
    m_router->m_answer = 0;
    Tick(start + 5000);
    EXPECT_EQ(0u, Advances()) << "moving or waiting: the period does not count";
    ASSERT_EQ(1u, m_router->m_ticks.size());
    EXPECT_EQ(start + 5000, m_router->m_ticks.back());
    m_router->m_answer = IDS_SCROLL_AT_END;
    // Only 16 ms after the last tick, so it is the end of the scroll path that advances and not
    // the period.
    Tick(start + 5016);
    EXPECT_EQ(1u, Advances());
}

TEST_F(Slideshow, TheAdvanceGoesPageThenFolderThenFirstThenStop)
{
    const DWORD start = Started();
    Tick(start + 1000);
    EXPECT_EQ(1u, Script().CountSlot(fvt::kNextPageSlot));

    // From here on there is no next page, so AutoSkip, Loop and then neither of them decide where
    // each tick goes.
    Script().refusingSlots = {fvt::kNextPageSlot};
    Panel().SetAutoSkip(true);
    Tick(start + 2000);
    EXPECT_EQ(1u, Script().CountSlot(fvt::kOpenNextSlot));

    Panel().SetLoop(true);
    EXPECT_FALSE(Panel().GetPlay().AutoSkip);
    Tick(start + 3000);
    EXPECT_EQ(1u, Script().CountSlot(fvt::kScrollToFirstSlot));
    EXPECT_TRUE(m_popup.texts.empty());

    Panel().SetLoop(false);
    Tick(start + 4000);
    EXPECT_EQ(1u, Script().CountSlot(fvt::kStopSlot));
    ASSERT_EQ(1u, m_popup.texts.size());
    EXPECT_EQ(L"Slideshow finished", m_popup.texts[0]);
    // Four ticks and four slots in all, so no tick ran two of them on its way.
    EXPECT_EQ(4u, Advances());
}

TEST_F(Slideshow, WithoutAStopCommandTheStepStopsTheSlideshowItself)
{
    Script().refusingSlots = {fvt::kNextPageSlot};
    // Removed first, so that the router declared below is the one in use for the tick.
    m_router.reset();
    // A table without a Stop command: the bed leaves one slot empty, so the
    // test routes kStopSlot there.
    struct CNoStopRouter : CAutoScrollRouter
    {
        // Answers false for the stop slot without recording it and leaves the other slots to the
        // base class. The slideshow then has to end itself, and still shows its message once.
        bool RunSlot(size_t slot) override { return slot == fvt::kStopSlot ? false : CAutoScrollRouter::RunSlot(slot); }
    } router;
    Tick(Started() + 1000);
    EXPECT_FALSE(Panel().IsPlaying());
    EXPECT_EQ(1u, m_popup.texts.size());
}

TEST_F(Slideshow, TheDisplayStaysOnEvery800Milliseconds)
{
    const DWORD start = Started();
    // The auto-scroll keeps moving, so no advance comes between the display calls.
    m_router->m_answer = 0;
    for (DWORD t = 0; t <= 2400; t += 100)
        Tick(start + 100000 + t);
    ASSERT_EQ(4u, DisplayCalls().size());
    EXPECT_EQ(static_cast<EXECUTION_STATE>(ES_DISPLAY_REQUIRED), DisplayCalls()[0]);
    Panel().SetPlayImage(false);
    // 7600 ms after the last tick, so a call would be due if the slideshow were still playing.
    Tick(start + 110000);
    EXPECT_EQ(4u, DisplayCalls().size()) << "stopped: nothing happens";
}

TEST_F(Slideshow, ASlideshowTimeOfZeroAdvancesOnTheFirstFreeTick)
{
    Panel().SetSlideshowTime(0);
    const DWORD start = Started();
    // The motion holds this tick and sets the start of the period to the same time again, so one
    // millisecond later the period is already over.
    Tick(start, 2);
    EXPECT_EQ(0u, Advances());
    Tick(start + 1);
    EXPECT_EQ(1u, Advances());
}

TEST_F(Slideshow, StoppedNothingHappens)
{
    Panel().SetPlayImage(false);
    // Sixty periods later, so an advance would be long due if the slideshow were playing.
    Tick(Started() + 60000);
    EXPECT_EQ(0u, Advances());
    EXPECT_TRUE(DisplayCalls().empty());
}
