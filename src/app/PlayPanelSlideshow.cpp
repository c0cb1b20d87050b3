#include "app/CommandSlots.h"
#include "app/PlayPanel.h"
#include "resources/CommandIds.h"
#include "resources/strings/app.h"
#include "resources/strings/commands.h"

#include "app/CommandRouter.h"
#include "app/SlideshowHold.h"
#include "document/Doc.h"
#include "foundation/Exception.h"
#include "foundation/TimerResolution.h"
#include "uikit/messages/Msg.h"
#include "view/MainView.h"

#include <mmsystem.h>

#include <algorithm>

namespace fvt {

void CPlayPanel::SetPlayImage(bool playing)
{
    const DWORD now = ::timeGetTime();
    if (CTimerResolution* resolution = GetTimerResolution())
        resolution->SetTime(now);
    m_slideShowIdle.SetLast(now);
    for (const auto& button : m_buttons) {
        if (::GetDlgCtrlID(button->m_hWnd) == ID_PLAY) {
            button->LoadStateImage(MAKEINTRESOURCEW(kStoppedPicture + 2 * (playing ? 1 : 0)), L"IMAGE", 0);
            button->Invalidate();
        }
    }
    m_playing = playing;
}

void CPlayPanel::SetSlideshowTime(DWORD ms)
{
    m_play.SlideshowTime = ms;
    m_slideShowIdle.SetPeriod(std::max<DWORD>(ms, 1));
    RefreshTimeText();
}

void CPlayPanel::SetAutoSkip(bool on)
{
    m_play.SetAutoSkip(on);
}

void CPlayPanel::SetLoop(bool on)
{
    m_play.SetLoop(on);
}

void CPlayPanel::OnTick(void*, void* argument)
{
    if (!m_playing)
        return;
    const CTickStatus& tick = *static_cast<const CTickStatus*>(argument);
    const DWORD now = tick.m_time;
    if (m_needDisplayIdle.IsDue(now)) {
        KeepDisplayOn();
        m_needDisplayIdle.SetLast(now);
    }
    if (IsHeld(tick.m_status)) {
        Hold(now);
        return;
    }
    IAutoScrollStep* autoScroll = FindAutoScroll();
    UINT result = IDS_NO_ROOM_TO_SCROLL;
    if (autoScroll) {
        autoScroll->SetAutoScrollTick(tick);
        result = autoScroll->ExecAutoScrollSilent();
    }
    if (result == 0)
        return;
    if (tick.m_status & TickStatus::NotLoaded) {
        // The period counts from the moment the page is fully loaded.
        m_slideShowIdle.SetLast(now);
        return;
    }
    if (result == IDS_SCROLL_AT_END || m_slideShowIdle.IsDue(now)) {
        m_slideShowIdle.SetLast(now);
        Advance();
    }
}

bool CPlayPanel::IsHeld(DWORD flags) const
{
    constexpr DWORD kBusy = TickStatus::Stepped | TickStatus::MotionRunning | TickStatus::Listed;
    return (flags & kBusy) != 0 || m_doc.IsOpening() || IsUserBusy();
}

void CPlayPanel::Hold(DWORD now)
{
    m_slideShowIdle.SetLast(now);
    if (IAutoScrollStep* autoScroll = FindAutoScroll())
        autoScroll->RestartAutoScrollWait(now);
}

void CPlayPanel::Advance()
{
    ICommandRouter* router = ICommandRouter::Instance;
    if (!router)
        return;
    // Run from the view's tick, which starts no idle pass of its own: the
    // posted message has the frame show the states the step changed (the
    // play button when the show ends).
    if (const HWND frame = m_frame.GetCommandWindow(); ::IsWindow(frame))
        ::PostMessageW(frame, WM_NULL, 0, 0);
    if (router->ProbeSlot(kNextPageSlot)) {
        router->RunSlot(kNextPageSlot);
        return;
    }
    // A slot whose command is not built yet is passed over.
    if (m_play.AutoSkip && router->RunSlot(kOpenNextSlot))
        return;
    if (m_play.Loop && router->RunSlot(kScrollToFirstSlot))
        return;
    // Without its Stop command the slideshow still ends here.
    if (!router->RunSlot(kStopSlot))
        SetPlayImage(false);
    std::wstring text;
    LoadResourceString(text, IDS_SLIDESHOW_FINISHED, false);
    if (m_finishedMsg)
        m_finishedMsg->Show(text, 0);
    else if (CMainView* view = m_frame.GetMainView())
        view->ShowInstantMsg(text, 0);
}

}  // namespace fvt
