/*
 * Drives a playing slideshow from the main view's ticks. Each Step either holds, leaves the page
 * to the auto-scroll, or calls Advance once the scroll path ends or the page's period is up.
 * Holding, loading and starting all move the slideshow gate's last time to now, so the period
 * counts again in full.
 */
#include "app/Slideshow.h"
#include "resources/strings/commands.h"

#include "foundation/TimerResolution.h"
#include "view/MainView.h"

#include <mmsystem.h>

#include <algorithm>

namespace fvt {

void CSlideshow::Apply(const CPlaySetting& play)
{
    m_play = play;
    m_play.Normalize();
    m_slideShowIdle.SetPeriod(std::max<DWORD>(m_play.SlideshowTime, 1));
    m_view.ShowPeriod();
}

void CSlideshow::SetPlaying(bool playing)
{
    const DWORD now = ::timeGetTime();
    if (CTimerResolution* resolution = GetTimerResolution())
        resolution->SetTime(now);
    SetPlaying(playing, now);
}

void CSlideshow::SetPlaying(bool playing, DWORD now)
{
    m_slideShowIdle.SetLast(now);
    m_view.ShowPlaying(playing);
    m_playing = playing;
}

void CSlideshow::SetPeriod(DWORD ms)
{
    m_play.SlideshowTime = ms;
    PeriodEdited();
    m_view.ShowPeriod();
}

void CSlideshow::PeriodEdited()
{
    // A SlideshowTime of 0 reaches the gate as 1, while m_play keeps the 0.
    m_slideShowIdle.SetPeriod(std::max<DWORD>(m_play.SlideshowTime, 1));
}

void CSlideshow::Step(const CTickStatus& tick, ISlideshowSteps& steps)
{
    if (!m_playing)
        return;
    const DWORD now = tick.m_time;
    if (m_needDisplayIdle.IsDue(now)) {
        steps.KeepDisplayAwake();
        m_needDisplayIdle.SetLast(now);
    }
    if (IsHeld(tick.m_status, steps)) {
        Hold(now, steps);
        return;
    }
    const UINT result = steps.RunAutoScroll(tick);
    // While the scroll moves or waits, even a period that has run out does not turn the page. The
    // gate's last time stays, so the period keeps counting.
    if (result == 0)
        return;
    if (tick.m_status & TickStatus::NotLoaded) {
        // The period counts from the moment the page is fully loaded.
        m_slideShowIdle.SetLast(now);
        return;
    }
    if (result == IDS_SCROLL_AT_END || m_slideShowIdle.IsDue(now)) {
        // Set before Advance, which may return with nothing done: an advance the period triggered
        // is then tried again after another period, not on the next tick.
        m_slideShowIdle.SetLast(now);
        Advance(steps);
    }
}

bool CSlideshow::IsHeld(DWORD flags, ISlideshowSteps& steps) const
{
    constexpr DWORD kBusy = TickStatus::Stepped | TickStatus::MotionRunning | TickStatus::Listed;
    return (flags & kBusy) != 0 || steps.IsBusy();
}

void CSlideshow::Hold(DWORD now, ISlideshowSteps& steps)
{
    m_slideShowIdle.SetLast(now);
    steps.RestartAutoScrollWait(now);
}

void CSlideshow::Advance(ISlideshowSteps& steps)
{
    if (!steps.BeginAdvance())
        return;
    // The order matters: the next page first, then the next document with AutoSkip, then back to
    // the start with Loop. A missing command falls through to the next choice, and last to the
    // stop.
    if (steps.ProbeNextPage()) {
        steps.RunNextPage();
        return;
    }
    if (m_play.AutoSkip && steps.RunOpenNext())
        return;
    if (m_play.Loop && steps.RunScrollToFirst())
        return;
    // Without its Stop command the slideshow still ends here.
    if (!steps.RunStop())
        SetPlaying(false);
    steps.ShowFinished();
}

}  // namespace fvt
