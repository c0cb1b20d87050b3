/*
 * Carries out a slideshow's steps for the play panel. Each tick goes to m_slideshow together with
 * the panel itself, and the methods below do what a step needs: they show its state on the play
 * button and in the time text, report whether the document or the user is busy, and move on by
 * running slots of the published ICommandRouter. The router is looked up on each call; while there
 * is none, those moves return false or do nothing.
 */
#include "app/CommandSlots.h"
#include "app/PlayPanel.h"
#include "resources/CommandIds.h"
#include "resources/Pictures.h"
#include "resources/strings/app.h"
#include "resources/strings/commands.h"

#include "app/CommandRouter.h"
#include "app/SlideshowHold.h"
#include "document/Doc.h"
#include "foundation/Exception.h"
#include "uikit/messages/Msg.h"
#include "view/MainView.h"

namespace fvt {

namespace {

// False when the slot holds no command or there is no table.
bool RunRouterSlot(size_t slot)
{
    ICommandRouter* router = ICommandRouter::Instance;
    return router && router->RunSlot(slot);
}

}  // namespace

void CPlayPanel::OnTick(void*, void* argument)
{
    m_slideshow.Step(*static_cast<const CTickStatus*>(argument), *this);
}

void CPlayPanel::ShowPlaying(bool playing)
{
    for (const auto& button : m_buttons) {
        if (::GetDlgCtrlID(button->m_hWnd) == ID_PLAY) {
            button->LoadStateImage(MAKEINTRESOURCEW(playing ? IDB_PLAY_PLAYING : IDB_PLAY_STOPPED), L"IMAGE", 0);
            button->Invalidate();
        }
    }
}

void CPlayPanel::ShowPeriod()
{
    RefreshTimeText();
}

bool CPlayPanel::IsBusy()
{
    return m_doc.IsOpening() || IsUserBusy();
}

void CPlayPanel::KeepDisplayAwake()
{
    KeepDisplayOn();
}

UINT CPlayPanel::RunAutoScroll(const CTickStatus& tick)
{
    IAutoScrollStep* autoScroll = FindAutoScroll();
    if (!autoScroll)
        return IDS_NO_ROOM_TO_SCROLL;
    // The tick has to be set first, since ExecAutoScrollSilent takes no argument that could carry
    // it.
    autoScroll->SetAutoScrollTick(tick);
    return autoScroll->ExecAutoScrollSilent();
}

void CPlayPanel::RestartAutoScrollWait(DWORD now)
{
    if (IAutoScrollStep* autoScroll = FindAutoScroll())
        autoScroll->RestartAutoScrollWait(now);
}

bool CPlayPanel::BeginAdvance()
{
    // Checked before the post, so without a router the frame is not woken for a step that could
    // run nothing.
    if (!ICommandRouter::Instance)
        return false;
    // Run from the view's tick, which starts no idle pass of its own: the
    // posted message has the frame show the states the step changed (the
    // play button when the show ends).
    if (const HWND frame = m_frame.GetCommandWindow(); ::IsWindow(frame))
        ::PostMessageW(frame, WM_NULL, 0, 0);
    return true;
}

bool CPlayPanel::ProbeNextPage()
{
    ICommandRouter* router = ICommandRouter::Instance;
    return router && router->ProbeSlot(kNextPageSlot);
}

void CPlayPanel::RunNextPage()
{
    RunRouterSlot(kNextPageSlot);
}

bool CPlayPanel::RunOpenNext()
{
    return RunRouterSlot(kOpenNextSlot);
}

bool CPlayPanel::RunScrollToFirst()
{
    return RunRouterSlot(kScrollToFirstSlot);
}

bool CPlayPanel::RunStop()
{
    return RunRouterSlot(kStopSlot);
}

void CPlayPanel::ShowFinished()
{
    std::wstring text;
    LoadResourceString(text, IDS_SLIDESHOW_FINISHED, false);
    // Where m_finishedMsg is unset, the view shows the text; with no view either, it is dropped.
    if (m_finishedMsg)
        m_finishedMsg->Show(text, 0);
    else if (CMainView* view = m_frame.GetMainView())
        view->ShowInstantMsg(text, 0);
}

}  // namespace fvt
