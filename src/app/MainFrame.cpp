#include "app/MainFrame.h"

#include "app/AddressBar.h"
#include "app/CommandBar.h"
#include "app/CommandRouter.h"
#include "app/CommandSlots.h"
#include "app/DropOpenCtrler.h"
#include "app/FrameMessageFilter.h"
#include "app/GlobalResources.h"
#include "app/MainFrameInstance.h"
#include "app/MenuPanel.h"
#include "app/PlayPanel.h"
#include "app/ScrollPanel.h"
#include "app/SidePanel.h"
#include "archive/PasswordManager.h"
#include "foundation/ErrorGuard.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "uikit/controls/AutoHideManager.h"
#include "uikit/messages/ProgramMsg.h"
#include "document/NaviHistory.h"
#include "view/MainView.h"

#include <string>

fvt::CMainFrame* g_mainFrame = nullptr;

namespace fvt {

namespace {

constexpr size_t kAutoHideCount = 4;
constexpr DWORD kMainViewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

}  // namespace

CMainFrame::CMainFrame(CDoc& doc) : m_doc(doc)
{
    g_mainFrame = this;
    try {
        const CDpi* metrics = CDpi::Get();
        if (!metrics)
            ThrowInternalError(L"the DPI metrics are not measured");
        m_dpi = metrics->GetScreenDpi();
        m_mainView = std::make_shared<CMainView>(*this, m_viewCommands, m_doc);
        m_menuPanel = std::make_shared<CMenuPanel>();
        m_sidePanel = std::make_shared<CSidePanel>(*this);
        m_scrollPanel = std::make_shared<CScrollPanel>(*this);
        m_playPanel = std::make_shared<CPlayPanel>(*this, m_doc);
        m_commandBar = std::make_shared<CCommandBar>();
        m_addressBar = std::make_shared<CAddressBar>(m_doc, GetNaviHistory());
        m_autoHide.resize(kAutoHideCount);
    } catch (...) {
        g_mainFrame = nullptr;
        throw;
    }
}

CMainFrame::~CMainFrame()
{
    // A frame whose window still lives ends it first, so the quit step runs
    // while everything it saves is still here.
    if (IsWindow())
        DestroyWindow();
    if (m_userAccel)
        ::DestroyAcceleratorTable(m_userAccel);
    if (m_oldFont && m_oldFont != m_font)
        ::DeleteObject(m_oldFont);
    if (m_font)
        ::DeleteObject(m_font);
    m_dpiListeners.Destroy();
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

int CMainFrame::OnCreate(CREATESTRUCTW*)
{
    UpdateCursors(m_dpi);
    if (m_showStartTime)
        ShowStartTime();
    m_focusFollower.m_top = m_hWnd;
    m_passwordManager = std::make_shared<CPasswordManager>(m_hWnd, kPasswordRequest);
    CreateMainView();
    CreateBars(!m_deferHiddenBars);
    CreateScrollPanel();
    CreateMsgBand();
    RegisterDropTarget();
    // The document outlives the window; the title follows it while the window lives.
    m_titleListener = CScopedListener(&m_doc.GetTargetListeners(), this, &CMainFrame::UpdateTitle);
    AddToMessageLoop();
    RunInitFrameCommand();
    // Whatever bars exist are laid out now; a missing one takes no room.
    UpdateLayout(true);
    return 0;
}

namespace {

// The bars that may wait for the first showing, in the order they are made.
struct CDeferrableBar
{
    size_t index;
    bool CMainFrameSetting::*pinned;
    void (CMainFrame::*create)();
};

}  // namespace

void CMainFrame::CreateBars(bool all)
{
    for (size_t step = 0; step < kDeferrableBarCount; ++step)
        CreateBar(step, all);
}

void CMainFrame::CreateBar(size_t step, bool evenHidden)
{
    static constexpr CDeferrableBar kBars[kDeferrableBarCount] = {
        {kMenuBar, &CMainFrameSetting::IsMenuPinned, &CMainFrame::CreateMenuBars},
        {kSideBar, &CMainFrameSetting::IsSidePinned, &CMainFrame::CreateSidePanel},
        {kPlayBar, &CMainFrameSetting::IsPlayPinned, &CMainFrame::CreatePlayPanel},
    };
    const CDeferrableBar& bar = kBars[step];
    if ((evenHidden || GetCurrentSetting().MainFrame.*bar.pinned) && !GetBarWindow(bar.index))
        (this->*bar.create)();
}

// One bar a tick, once the first page is on the screen: hidden, the bars
// change nothing there, and made earlier they would hold up the view's
// device and paints (0.45 s of the thread). A view that shows no page leaves
// them to a limit. A bar made after the open takes the place shown then.
void CMainFrame::CreateDeferredBars()
{
    // The loading dialog's loop runs the ticks too: a bar made there would
    // keep the dialog from painting.
    if (m_doc.IsOpening())
        return;
    constexpr DWORD kPageWaitMs = 3000;
    if (m_deferHiddenBars && !m_mainView->IsPageShown() && ::GetTickCount() - m_deferredBarsSince < kPageWaitMs)
        return;
    if (m_deferHiddenBars && m_deferredBarsMade < kDeferrableBarCount) {
        CreateBar(m_deferredBarsMade++, true);
        return;
    }
    FinishDeferredBars();
}

// A key or a click may be for a bar, or for a command that needs one (the
// parent command starts from the side tree): what is left of them comes now.
void CMainFrame::CreateDeferredBarsForInput(const MSG& msg)
{
    // Every message passes here: the flag, false once they are all made, first.
    if (!m_deferHiddenBars || m_doc.IsOpening())
        return;
    const bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                       (msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MOUSELAST) ||
                       (msg.message >= WM_NCLBUTTONDOWN && msg.message <= WM_NCXBUTTONDBLCLK);
    if (!input)
        return;
    while (m_deferredBarsMade < kDeferrableBarCount)
        CreateBar(m_deferredBarsMade++, true);
    FinishDeferredBars();
}

void CMainFrame::FinishDeferredBars()
{
    KillTimer(kDeferredBarsTimer);
    if (!m_deferHiddenBars)
        return;
    m_deferHiddenBars = false;
    ApplyPinnedFlags();
    SendFontToBars();
    ApplyBarSettings();
    if (m_sidePanel->IsWindow())
        m_sidePanel->GetSideTab().FollowShownPlace();
    UpdateLayout(true);
    OnIdle();
}

LRESULT CMainFrame::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam != kDeferredBarsTimer) {
        handled = FALSE;
        return 0;
    }
    CreateDeferredBars();
    return 0;
}

void CMainFrame::ShowStartTime() const
{
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const ULONGLONG ticks = static_cast<ULONGLONG>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
    ::MessageBoxW(nullptr, std::to_wstring(ticks).c_str(), L"/ShowStartTime", MB_OK);
}

void CMainFrame::CreateMainView()
{
    // A view without a window leaves the frame empty; nothing is reported.
    if (m_mainView->Create(m_hWnd, ATL::CWindowW::rcDefault, nullptr, kMainViewStyle))
        m_hWndClient = m_mainView->m_hWnd;
}

void CMainFrame::RegisterDropTarget()
{
    m_dropTarget = std::make_shared<CDropOpenCtrler>();
    // Without OLE's registration the frame simply takes no drops.
    m_dropTarget->Register(m_hWnd);
}

void CMainFrame::RunInitFrameCommand()
{
    ICommandRouter* const router = ICommandRouter::Instance;
    if (!router)
        return;
    CSimpleErr err;
    router->RunSlotCapturing(kInitFrameSlot, err);
    if (err.m_id == 0)
        return;
    GetMsgSink().ShowError(err);
    PostMessageW(WM_CLOSE, 0, 0);
}

void CMainFrame::OnDestroy()
{
    // The frame base goes on to end the message loop.
    SetMsgHandled(FALSE);
    if (m_dropTarget && m_dropTarget->m_hWnd)
        m_dropTarget->Revoke();
    RemoveFromMessageLoop();
    m_titleListener.Reset();
    RunQuitCommand();
    ReleaseAutoHide();
}

LRESULT CMainFrame::OnEndSession(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    if (wParam) {
        RunQuitCommand();
        ReleaseAutoHide();
    }
    return 0;
}

void CMainFrame::RunQuitCommand()
{
    if (ICommandRouter* router = ICommandRouter::Instance)
        router->RunSlot(kQuitSlot);
}

void CMainFrame::ReleaseAutoHide()
{
    m_autoHide.clear();
}

void CMainFrame::OnSize(UINT, SIZE)
{
    UpdateLayout(true);
}

LRESULT CMainFrame::OnThemeChanged(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    DefWindowProc(message, wParam, lParam);
    UpdateLayout(true);
    return 0;
}

bool CMainFrame::CanLayOut() const
{
    return !m_autoHide.empty() && m_mainView && m_mainView->IsWindow();
}

HWND CMainFrame::GetBarWindow(size_t index) const
{
    return index < m_autoHide.size() && m_autoHide[index] ? m_autoHide[index]->m_hBar : nullptr;
}

void CMainFrame::AddAutoHideBar(size_t index, HWND bar, int edge)
{
    if (index >= m_autoHide.size() || !bar)
        return;
    auto manager = std::make_shared<CAutoHideManager>(m_hWnd, bar);
    manager->m_edge = edge;
    manager->m_beforeShowListeners.Add(MakeMemfunListener(this, &CMainFrame::OnAutoHideShowing));
    m_autoHide[index] = std::move(manager);
}

HWND CMainFrame::GetAddressBarWindow() const
{
    return m_addressBar ? m_addressBar->m_hWnd : nullptr;
}

bool CMainFrame::IsMenuActive() const
{
    return m_commandBar && m_commandBar->IsMenuActive();
}

void CMainFrame::LeaveMenuHotTracking()
{
    if (m_commandBar)
        LeaveMenuMode(*m_commandBar);
}

bool CMainFrame::IsPlaying() const
{
    return m_playPanel && m_playPanel->GetSlideshow().IsPlaying();
}

bool CMainFrame::IsLoop() const
{
    return m_playPanel && m_playPanel->GetSlideshow().GetPlay().Loop;
}

const CScrollSteps& CMainFrame::GetScrollDirs() const
{
    static const CScrollSteps none;
    return m_playPanel ? m_playPanel->GetSlideshow().GetPlay().GetAutoScrollDirs() : none;
}

dx::CRenderResources& CMainFrame::GetRenderResources() const
{
    CGlobalResources* resources = CGlobalResources::Get();
    if (!resources)
        ThrowInternalError(L"the global resources do not exist");
    return resources->GetRender();
}

}  // namespace fvt
