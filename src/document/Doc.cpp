#include "document/Doc.h"

#include "document/ListThread.h"
#include "document/TargetList.h"
#include "document/TargetTextureRange.h"
#include "foundation/TimerResolution.h"
#include "settings/GeneralSettings.h"
#include "uikit/timers/QuietTick.h"

#include <mmsystem.h>

namespace fvt {

namespace {

constexpr UINT_PTR kRefreshTimerId = 1;

CDoc* g_doc = nullptr;

}  // namespace

CDoc::CDoc() : m_listThread(std::make_shared<CListThread>(*this))
{
    g_doc = this;
}

CDoc::~CDoc()
{
    // The listing thread merges into this object; it must end first.
    m_listThread->Shutdown();
    // The window's last messages still reach this object's handlers.
    if (m_hWnd)
        DestroyWindow();
    if (g_doc == this)
        g_doc = nullptr;
    m_targetListeners.Destroy();
    m_cutListeners.Destroy();
}

CDoc* CDoc::GetInstance()
{
    return g_doc;
}

HWND CDoc::CreateDocWindow()
{
    return Create(nullptr, ATL::CWindowW::rcDefault, L"fvt::Doc", WS_POPUP);
}

void CDoc::SetTargets(const Targets& targets, const CDocChangeEvent& event)
{
    if (&targets != &m_targets)
        m_targets = targets;
    NumberTargets(m_targets);
    FireTargetsChanged(event);
}

void CDoc::FireTargetsChanged(const CDocChangeEvent& event)
{
    CDocChangeEvent argument = event;
    m_targetListeners.Fire(this, &argument);
}

void CDoc::SetCutTargets(const Targets& targets)
{
    const bool hadCut = HasCutTarget(m_targets);
    if (!hadCut) {
        if (targets.empty())
            return;
        // Joining tells this window about the present content at once; no
        // target is marked yet, so that call changes nothing.
        StartWatching();
    } else if (targets.empty()) {
        StopWatching();
    }
    SetTargetsCut(m_targets, false);
    SetTargetsCut(targets, true);
    m_cutListeners.Fire(this, nullptr);
}

void CDoc::OnClipboardChanged()
{
    SetCutTargets(Targets());
}

void CDoc::MarkDirty()
{
    m_refreshDeadline.Mark(Now());
}

void CDoc::CheckRefreshDeadline()
{
    if (m_refreshDeadline.TakeIfDue(Now()))
        m_listThread->Request(CListThread::REFRESH);
}

bool CDoc::PollCompletion()
{
    return m_listThread->PollCompletion();
}

DWORD CDoc::GetRandomSortSeed() const
{
    return m_initialPath ? m_initialPath->RandomSortSeed : 0;
}

DWORD CDoc::Now() const
{
    if (m_clock)
        return m_clock();
    const CTimerResolution* resolution = GetTimerResolution();
    return resolution ? resolution->GetTime() : ::timeGetTime();
}

LRESULT CDoc::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    StartTimer();
    // A refresh it starts reaches the view as a listing, whose tick runs the
    // idle pass.
    AddQuietTick(m_hWnd, WM_TIMER);
    return 0;
}

LRESULT CDoc::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // The device still exists: the view that owns it goes only in the
    // teardown after this window.
    if (m_deviceObjects)
        m_deviceObjects->ReleaseDeviceObjects();
    CTargetTextureRange::ReleaseAll(m_targets);
    RemoveQuietTicks(m_hWnd);
    handled = FALSE;
    return 0;
}

LRESULT CDoc::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam != kRefreshTimerId) {
        handled = FALSE;
        return 0;
    }
    CheckRefreshDeadline();
    return 0;
}

}  // namespace fvt
