/*
 * Runs the slideshow's step logic without a window or a real clock. CScriptedSteps answers each
 * question the step asks and logs it, so a test compares the whole sequence as one string. A free
 * tick goes from the display call, when one is due, to the busy question and the auto-scroll, and
 * reaches the advance only when the period is over or the scroll path has ended. The slideshow
 * keeps its times from tick to tick, so the order of ticks within a test matters.
 */
#include "app/Slideshow.h"
#include "resources/strings/commands.h"

#include "view/MainView.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using fvt::TickStatus;

constexpr DWORD kStart = 100000;
// What the auto-scroll answers decides how a free tick goes on: no room leaves it to the period,
// the end of the path advances without waiting for the period, and 0 keeps the page.
constexpr UINT kNoRoom = IDS_NO_ROOM_TO_SCROLL;
constexpr UINT kAtEnd = IDS_SCROLL_AT_END;
constexpr UINT kMoving = 0;

// Takes the steps as the test scripts them and logs each, in order; it is
// also what shows the slideshow's state.
class CScriptedSteps : public fvt::ISlideshowSteps, public fvt::ISlideshowView
{
public:
    bool IsBusy() override { return Answer("busy?", busy); }
    void KeepDisplayAwake() override { Log("display"); }
    UINT RunAutoScroll(const fvt::CTickStatus&) override
    {
        Log("scroll");
        return scroll;
    }
    // Logs the offset from kStart, so the number reads like the tick times in the tables.
    void RestartAutoScrollWait(DWORD now) override { Log("restart " + std::to_string(now - kStart)); }
    bool BeginAdvance() override { return Answer("advance", withTable); }
    bool ProbeNextPage() override { return Answer("page?", nextPage); }
    void RunNextPage() override { Log("page"); }
    bool RunOpenNext() override { return Answer("folder", openNext); }
    bool RunScrollToFirst() override { return Answer("first", scrollToFirst); }
    bool RunStop() override { return Answer("stop", stop); }
    void ShowFinished() override { Log("finished"); }
    void ShowPlaying(bool playing) override { Log(playing ? "shows playing" : "shows stopped"); }
    void ShowPeriod() override { Log("shows period"); }

    // Empties the log as it hands it over, so the next tick is compared on its own.
    std::string TakeLog() { return std::exchange(m_log, std::string()); }

    // The starting answers describe the plain case: nothing holds, there is nothing to scroll, and
    // a next page exists.
    bool busy = false;
    UINT scroll = kNoRoom;
    bool withTable = true;
    bool nextPage = true;
    bool openNext = true;
    bool scrollToFirst = true;
    bool stop = true;

private:
    void Log(const std::string& step) { m_log += (m_log.empty() ? "" : ", ") + step; }
    bool Answer(const char* step, bool answer)
    {
        Log(step);
        return answer;
    }

    std::string m_log;
};

// One tick at kStart + at, what the steps answer to it, and the steps it
// takes.
struct TickCase
{
    DWORD at;
    DWORD flags;
    bool busy;
    UINT scroll;
    const char* steps;
};

class SlideshowStep : public ::testing::Test
{
protected:
    SlideshowStep()
    {
        m_show.SetPeriod(1000);
        m_show.SetPlaying(true, kStart);
        // SetPeriod and SetPlaying report to the view, which is the same object. Their entries are
        // dropped so that a test's first log holds only its own steps.
        m_steps.TakeLog();
    }

    std::string Tick(DWORD at, DWORD flags = 0)
    {
        fvt::CTickStatus tick;
        tick.m_status = flags;
        tick.m_time = kStart + at;
        m_show.Step(tick, m_steps);
        return m_steps.TakeLog();
    }
    template <size_t N>
    void Run(const TickCase (&ticks)[N])
    {
        // The rows share one slideshow, so each expected string depends on the rows before it.
        for (const TickCase& c : ticks) {
            SCOPED_TRACE(testing::Message() << "tick at " << c.at);
            m_steps.busy = c.busy;
            m_steps.scroll = c.scroll;
            EXPECT_EQ(c.steps, Tick(c.at, c.flags));
        }
    }

    // Must stay above m_show, which is constructed with a reference to it.
    CScriptedSteps m_steps;
    fvt::CSlideshow m_show{m_steps};
};

}  // namespace

// A hold starts the period again: after the busy tick at 6000, the tick at 6999 is one millisecond
// short and 7000 advances. The display call is due every 800 ms, so it comes at 5000, 6000 and
// 6999 but not at 7000.
TEST_F(SlideshowStep, HoldsWhileTheViewOrTheUserIsBusy)
{
    // The display is kept on before anything holds; the view's own work
    // holds without asking the user's state.
    Run({{5000, TickStatus::Stepped, false, kNoRoom, "display, restart 5000"},
         {5100, TickStatus::MotionRunning, false, kNoRoom, "restart 5100"},
         {5200, TickStatus::Listed, false, kNoRoom, "restart 5200"},
         {6000, 0, true, kNoRoom, "display, busy?, restart 6000"},
         {6999, 0, false, kNoRoom, "display, busy?, scroll"},
         {7000, 0, false, kNoRoom, "busy?, scroll, advance, page?, page"}});
    EXPECT_EQ(kStart + 7000, m_show.GetSlideShowIdle().GetLast());
}

// A page still loading moves the start of the period to 1500, so 2499 is 999 ms in and 2500
// advances. The auto-scroll's wait is left alone, which is why no restart is logged. The advance
// at 2500 starts the next period, and 3499 is again too early.
TEST_F(SlideshowStep, ThePeriodCountsFromTheLoadedPage)
{
    Run({{999, 0, false, kNoRoom, "display, busy?, scroll"},
         {1500, TickStatus::NotLoaded, false, kNoRoom, "busy?, scroll"},
         {2499, 0, false, kNoRoom, "display, busy?, scroll"},
         {2500, 0, false, kNoRoom, "busy?, scroll, advance, page?, page"},
         {3499, 0, false, kNoRoom, "display, busy?, scroll"}});
}

TEST_F(SlideshowStep, TheAutoScrollStepsTheTimingAndItsEndAdvancesAtOnce)
{
    // Long enough that the last advance cannot come from the period: 70032 is only 16 ms after a
    // tick with the page not loaded.
    m_show.SetPeriod(60000);
    m_steps.TakeLog();
    // Moving or waiting, the period does not count, loaded or not; a path
    // that ends on a page still loading waits for the page.
    Run({{100, 0, false, kMoving, "display, busy?, scroll"},
         {70000, TickStatus::NotLoaded, false, kMoving, "display, busy?, scroll"},
         {70016, TickStatus::NotLoaded, false, kAtEnd, "busy?, scroll"},
         {70032, 0, false, kAtEnd, "busy?, scroll, advance, page?, page"}});
}

// AutoSkip and Loop each pick one way to go on. If that command is refused, the step falls through
// to stop and does not try the other way. When stop is refused too, the slideshow ends itself,
// which is the extra "shows stopped" ahead of "finished".
TEST_F(SlideshowStep, TheAdvanceGoesPageThenFolderThenFirstThenStop)
{
    const struct
    {
        const char* name;
        bool autoSkip;
        bool loop;
        bool nextPage;
        bool commands;  // whether the folder, first-page and stop commands exist
        const char* steps;
        bool playing;
    } cases[] = {
        {"the next page", true, false, true, true, "advance, page?, page", true},
        {"the next folder", true, false, false, true, "advance, page?, folder", true},
        {"no next-folder command", true, false, false, false, "advance, page?, folder, stop, shows stopped, finished",
         false},
        {"the first page again", false, true, false, true, "advance, page?, first", true},
        {"no first-page command", false, true, false, false, "advance, page?, first, stop, shows stopped, finished",
         false},
        {"the end", false, false, false, true, "advance, page?, stop, finished", true},
        {"the end without a stop command", false, false, false, false,
         "advance, page?, stop, shows stopped, finished", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedSteps steps;
        // A new slideshow for each row, as some rows end it. No period is set, so the tick at 1000
        // relies on the default being no longer than that.
        fvt::CSlideshow show(steps);
        show.SetPlaying(true, kStart);
        show.SetAutoSkip(c.autoSkip);
        show.SetLoop(c.loop);
        steps.nextPage = c.nextPage;
        // A scripted Stop command leaves the flag as it is; the real one
        // stops the show through the panel.
        steps.openNext = steps.scrollToFirst = steps.stop = c.commands;
        steps.TakeLog();
        fvt::CTickStatus tick;
        tick.m_time = kStart + 1000;
        show.Step(tick, steps);
        EXPECT_EQ(std::string("display, busy?, scroll, ") + c.steps, steps.TakeLog());
        EXPECT_EQ(c.playing, show.IsPlaying());
    }
}

TEST_F(SlideshowStep, WithoutACommandTableNothingAdvances)
{
    // The advance ends at its first question, and not even the next page is probed. The period
    // restarts all the same, so the next attempt comes a full period later and not on the next
    // tick.
    m_steps.withTable = false;
    EXPECT_EQ("display, busy?, scroll, advance", Tick(1000));
    EXPECT_TRUE(m_show.IsPlaying());
    EXPECT_EQ(kStart + 1000, m_show.GetSlideShowIdle().GetLast()) << "the period counts again";
}

TEST_F(SlideshowStep, TheDisplayStaysOnEvery800MillisecondsEvenWhileHeld)
{
    m_steps.scroll = kMoving;
    int calls = 0;
    for (DWORD t = 0; t <= 2400; t += 100) {
        // The calls fall at 0, 800, 1600 and 2400, so the last two are made while the user is
        // busy.
        m_steps.busy = t >= 1200;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the tick began with the display call.
        if (Tick(t).rfind("display", 0) == 0)
            ++calls;
    }
    EXPECT_EQ(4, calls);
    m_show.SetPlaying(false, kStart + 2500);
    EXPECT_EQ("shows stopped", m_steps.TakeLog());
    EXPECT_EQ("", Tick(10000)) << "stopped: no step at all";
}

TEST_F(SlideshowStep, TheWorkingCopyReachesTheSectionOnlyOnSave)
{
    CPlaySetting section;
    section.SlideshowTime = 0;
    section.AutoSkip = true;
    section.Loop = true;
    m_show.Apply(section);
    EXPECT_EQ("shows period", m_steps.TakeLog());
    EXPECT_TRUE(m_show.GetPlay().AutoSkip) << "read together, AutoSkip wins";
    EXPECT_FALSE(m_show.GetPlay().Loop);
    EXPECT_EQ(1u, m_show.GetSlideShowIdle().GetPeriod()) << "a period of 0 advances on the first free tick";

    m_show.SetLoop(true);
    m_show.SetPeriod(2500);
    EXPECT_EQ("shows period", m_steps.TakeLog());
    EXPECT_FALSE(m_show.GetPlay().AutoSkip) << "switching Loop on switches AutoSkip off";
    // The setters changed only the slideshow's own copy. The section still holds the value it was
    // applied with until Save writes to it.
    EXPECT_EQ(0u, section.SlideshowTime);
    m_show.Save(section);
    EXPECT_TRUE(section.Loop);
    EXPECT_FALSE(section.AutoSkip);
    EXPECT_EQ(2500u, section.SlideshowTime);
    EXPECT_EQ(2500u, m_show.GetSlideShowIdle().GetPeriod());
}
