#include "app/CommandSlots.h"
#include "app/MainFrame.h"

#include "app/CommandRouter.h"
#include "app/GlobalResources.h"
#include "app/MenuPanel.h"
#include "app/PlayPanel.h"
#include "app/ScrollPanel.h"
#include "app/SidePanel.h"
#include "document/Navi.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "uikit/controls/AutoHideManager.h"
#include "view/MainView.h"

namespace fvt {

namespace {

// The stored pinned flag of each bar.
const std::pair<size_t, bool CMainFrameSetting::*> kPinnedFlags[] = {
    {CMainFrame::kMenuBar, &CMainFrameSetting::IsMenuPinned},
    {CMainFrame::kSideBar, &CMainFrameSetting::IsSidePinned},
    {CMainFrame::kScrollBar, &CMainFrameSetting::IsScrollPinned},
    {CMainFrame::kPlayBar, &CMainFrameSetting::IsPlayPinned},
};

CWindowState ToWindowState(const CMainFrameSetting& setting)
{
    CWindowState state;
    state.fullScreen = setting.FullScreen;
    state.maximized = setting.Maximized;
    state.normalBounds = setting.NormalBounds;
    return state;
}

// The shown location, unless the user fixed one; the sort type always.
void StoreInitialPath(CInitialPathSetting& initial)
{
    const CNaviPtr navi = CNavi::GetCurrent(false);
    if (!navi)
        return;
    if (!initial.Fixed)
        initial.Path = navi->JoinPath();
    if (!initial.Fixed && navi->m_searchFilter) {
        initial.SearchFilter = *navi->m_searchFilter;
    } else {
        // Without a search only the pattern goes: the filter stays the
        // template of the next typed search, which keeps the user's choice
        // of plain text or expression and must stay in use.
        initial.SearchFilter.SetPattern(std::wstring());
        initial.SearchFilter.SetUse(true);
    }
    initial.SortType = navi->m_sortType;
}

}  // namespace

void CMainFrame::OnShowInitial()
{
    CFullScreen::OnShowInitial();
    // A timer comes after the wait that puts the shown window on the screen.
    if (m_deferHiddenBars) {
        m_deferredBarsSince = ::GetTickCount();
        SetTimer(kDeferredBarsTimer, USER_TIMER_MINIMUM);
    }
    RunInitialOpen();
}

void CMainFrame::RunInitialOpen()
{
    if (m_initialOpenDone)
        return;
    // Set before the run: an open pumps messages, and a second posted show
    // must not open again.
    m_initialOpenDone = true;
    // Keys belong to the view from the start.
    if (m_hWndClient)
        ::SetFocus(m_hWndClient);
    // The initial open: the command-line path, else the settings' initial path.
    if (ICommandRouter* router = ICommandRouter::Instance)
        router->RunSlot(kInitOpenSlot);
}

void CMainFrame::OnFullScreenChanged(void*)
{
    m_fullScreenListeners.Fire(static_cast<CFullScreen*>(this), nullptr);
    ApplyTopMost();
    // Everything the switch itself painted is done.
    if (m_mainView && m_mainView->IsWindow())
        m_mainView->OnPreparedSizeTaken();
}

void CMainFrame::ApplyTopMost()
{
    const CMainFrameSetting& setting = GetCurrentSetting().MainFrame;
    const bool topMost = setting.TopMost || (IsFullScreen() && setting.TopMostOnFullscreen);
    SetWindowPos(topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CMainFrame::ApplySetting()
{
    const CMainFrameSetting& setting = GetCurrentSetting().MainFrame;
    ApplyWindowSetting(ToWindowState(setting));
    ApplyPinnedFlags();
    ApplyTopMost();
    const HACCEL accel = setting.Accels.CreateAcceleratorTable();
    if (m_userAccel)
        ::DestroyAcceleratorTable(m_userAccel);
    m_userAccel = accel;
    if (const CGlobalResources* resources = CGlobalResources::Get())
        setting.Accels.ApplyToMenu(resources->GetMainMenu());
    ApplyFont();
    ApplyBarSettings();
    if (m_scrollPanel)
        m_scrollPanel->ApplySetting();
    // The view's timer needs its window.
    if (m_mainView && m_mainView->IsWindow())
        m_mainView->ApplySettings();
    if (CSettingManager* manager = CSettingManager::Get())
        manager->FireAll(this);
    UpdateLayout(true);
    OnIdle();
}

void CMainFrame::ApplyPinnedFlags()
{
    const CMainFrameSetting& setting = GetCurrentSetting().MainFrame;
    for (const auto& [index, flag] : kPinnedFlags)
        if (m_autoHide.SetPinned(index, setting.*flag))
            UpdateLayout(true);
}

// Bars not made yet are passed over: the deferred ones come here again.
void CMainFrame::ApplyBarSettings()
{
    if (m_menuPanel->IsWindow())
        ApplyMenuBarSettings();
    if (m_sidePanel->IsWindow())
        m_sidePanel->ApplySetting();
    if (m_playPanel->IsWindow())
        m_playPanel->ApplySetting();
}

void CMainFrame::SaveSetting()
{
    CSetting& root = GetCurrentSetting();
    CMainFrameSetting& setting = root.MainFrame;
    setting.Maximized = ::IsZoomed(m_hWnd) != FALSE;
    setting.FullScreen = IsFullScreen();
    setting.NormalBounds = GetNormalRect();
    StoreInitialPath(root.InitialPath);
    // A bar not built keeps its stored flag.
    for (const auto& [index, flag] : kPinnedFlags)
        if (m_autoHide.At(index))
            setting.*flag = m_autoHide.IsPinned(index);
    // A bar not made yet (a quit right after the start) keeps what is stored.
    if (m_sidePanel->IsWindow())
        m_sidePanel->SaveSetting();
    if (m_playPanel->IsWindow())
        m_playPanel->SaveSetting();
    if (m_mainView)
        m_mainView->StoreLayoutState();
}

}  // namespace fvt
