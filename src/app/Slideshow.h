#pragma once

#include "foundation/Idle.h"
#include "settings/PlaySetting.h"

#include <windows.h>

namespace fvt {

struct CTickStatus;

// The gate of the call that keeps the display on while a slideshow plays.
class CNeedDisplayIdle : public CIdle
{
public:
    CNeedDisplayIdle() : CIdle(800) {}
};

// The gate of the slideshow period; its last time is when the current page
// started to count.
class CSlideShowIdle : public CIdle
{
public:
    CSlideShowIdle() : CIdle(1000) {}
};

// What a slideshow tick does outside the slideshow's own state. The play
// panel does it through the command table, the frame and the user's state;
// a test scripts it.
class ISlideshowSteps
{
public:
    // Whether the document or the user holds the slideshow (the view's own
    // work comes with the tick).
    virtual bool IsBusy() = 0;
    virtual void KeepDisplayAwake() = 0;
    // Runs the auto-scroll for the tick and answers the message id it ended
    // with: 0 moved or waiting, IDS_SCROLL_AT_END the path is done, any other
    // id this page cannot be auto-scrolled.
    virtual UINT RunAutoScroll(const CTickStatus& tick) = 0;
    // A wait of the auto-scroll counts again in full from now.
    virtual void RestartAutoScrollWait(DWORD now) = 0;
    // False while there is nothing to advance with (no command table): the
    // step then does nothing. Otherwise wakes what shows the states the
    // advance changes.
    virtual bool BeginAdvance() = 0;
    virtual bool ProbeNextPage() = 0;
    virtual void RunNextPage() = 0;
    // These answer false when their command is missing; the advance then
    // passes them over.
    virtual bool RunOpenNext() = 0;
    virtual bool RunScrollToFirst() = 0;
    virtual bool RunStop() = 0;
    // "Slideshow finished".
    virtual void ShowFinished() = 0;

protected:
    ~ISlideshowSteps() = default;
};

// What shows the slideshow's state: the play panel's play button and its
// period box.
class ISlideshowView
{
public:
    virtual void ShowPlaying(bool playing) = 0;
    virtual void ShowPeriod() = 0;

protected:
    ~ISlideshowView() = default;
};

// The slideshow: the playing flag, its two gates and the working copy of the
// Play settings, which the settings file and the settings dialog see only
// after Save. Step runs on every tick of the main view.
class CSlideshow
{
public:
    // The view outlives the slideshow.
    explicit CSlideshow(ISlideshowView& view) : m_view(view) {}

    // Takes the Play section: Loop and AutoSkip as one rule, the period.
    void Apply(const CPlaySetting& play);
    void Save(CPlaySetting& play) const { play = m_play; }

    bool IsPlaying() const { return m_playing; }
    const CPlaySetting& GetPlay() const { return m_play; }
    const CIdle& GetSlideShowIdle() const { return m_slideShowIdle; }

    // The period counts from now; the first reads the shared clock.
    void SetPlaying(bool playing);
    void SetPlaying(bool playing, DWORD now);
    void SetPeriod(DWORD ms);
    void SetAutoSkip(bool on) { m_play.SetAutoSkip(on); }
    void SetLoop(bool on) { m_play.SetLoop(on); }
    // The record the period box writes its period into; PeriodEdited makes
    // the gate follow.
    CPlaySetting& GetPeriodBoxRecord() { return m_play; }
    void PeriodEdited();

    // One tick of a playing slideshow: keeps the display on, holds while
    // something is busy, runs the auto-scroll, and advances when the
    // auto-scroll ends or the period of a loaded page has passed.
    void Step(const CTickStatus& tick, ISlideshowSteps& steps);

private:
    bool IsHeld(DWORD flags, ISlideshowSteps& steps) const;
    void Hold(DWORD now, ISlideshowSteps& steps);
    void Advance(ISlideshowSteps& steps);

    ISlideshowView& m_view;
    CNeedDisplayIdle m_needDisplayIdle;
    CSlideShowIdle m_slideShowIdle;
    bool m_playing = false;
    CPlaySetting m_play;
};

}  // namespace fvt
