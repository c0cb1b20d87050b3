/*
 * Builds the menu panel from the command bar and the address bar, and ties the frame to the
 * thread's message loop. From there PreTranslateMessage offers each message to the frame's parts,
 * and OnIdle brings the command states up to date. Both stop exceptions before they reach the
 * loop. ResizeMenuBands fits the panel to its two bars, and UpdateLayout relies on it before
 * measuring the panel.
 */
#include "app/CommandSlots.h"
#include "app/MainFrame.h"

#include "app/AddressBar.h"
#include "app/CommandBar.h"
#include "app/CommandRouter.h"
#include "app/FrameIdleUpdate.h"
#include "app/FrameMessageFilter.h"
#include "app/GlobalResources.h"
#include "app/MenuPanel.h"
#include "app/PlayPanel.h"
#include "atl/AtlException.h"
#include "settings/CurrentSetting.h"
#include "uikit/controls/AutoHideManager.h"
#include "view/MainView.h"

#include <exception>

namespace fvt {

namespace {

// Opening the "&Bookmark" popup of the main menu rebuilds it first.
constexpr int kBookmarkPopup = 6;

}  // namespace

std::span<const WTL::CUpdateUIEntry> CMainFrame::GetUpdateUIMap()
{
    return GetMainFrameUIMap();
}

void CMainFrame::CreateMenuBars()
{
    const CGlobalResources* resources = CGlobalResources::Get();
    // The actions are matched by position: ask for full screen, toggle it, toggle the menu panel's
    // pin, show the panel. They capture the frame, so they must not be called after it is gone.
    m_commandBar->m_frameActions = {
        [this] { return IsFullScreen(); },
        [this] { SetFullScreen(!IsFullScreen()); },
        [this] { SetMenuPanelPinned(!IsMenuPanelPinned()); },
        [this] { ShowMenuPanel(); },
    };
    if (m_commandBar->CreateInFrame(m_hWnd, resources ? resources->GetMainMenu() : nullptr, m_dpi))
        m_focusFollower.m_excluded.push_back(m_commandBar->m_hWnd);
    // The main menu lives in the command bar only.
    if (const HMENU own = ::GetMenu(m_hWnd)) {
        ::SetMenu(m_hWnd, nullptr);
        ::DestroyMenu(own);
    }
    // Without its window the bar is left out of the panel.
    m_addressBar->Create(m_hWnd);
    // Without the panel no auto-hide manager is added for kMenuBar, and ShowMenuPanel then does
    // nothing.
    if (!m_menuPanel->Create(m_hWnd))
        return;
    m_menuPanel->ShowWindow(SW_HIDE);
    m_menuPanel->AddBands(m_commandBar->m_hWnd, m_addressBar->m_hWnd);
    AddAutoHideBar(kMenuBar, m_menuPanel->m_hWnd, CAutoHideManager::EDGE_TOP);
}

void CMainFrame::ResizeMenuBands()
{
    // The address bar sets its own height from its boxes' font.
    if (m_menuPanel->IsWindow() && m_addressBar->IsWindow()) {
        RECT bar{};
        m_addressBar->GetWindowRect(&bar);
        // The band is looked up by its id, not by a fixed index.
        m_menuPanel->SetBandHeight(m_menuPanel->IdToIndex(CMenuPanel::kAddressBarBand),
                                   static_cast<UINT>(bar.bottom - bar.top));
    }
    if (!m_menuPanel->IsWindow() || !m_commandBar->IsWindow())
        return;
    SIZE size{};
    // Only the height of the buttons' total size is used.
    m_commandBar->SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    m_menuPanel->SetBandHeight(0, static_cast<UINT>(size.cy));
}

void CMainFrame::ApplyMenuBarSettings()
{
    m_commandBar->ApplySetting(m_dpiListeners, m_fullScreenListeners, m_inputKeys);
    m_menuPanel->ApplySetting(m_autoHide.At(kMenuBar), m_commandBar.get());
    m_addressBar->ApplySetting(m_inputKeys);
}

void CMainFrame::AddToMessageLoop()
{
    // The loop must already be registered for this thread, else nothing is added.
    if (WTL::CMessageLoop* loop = _Module.GetMessageLoop()) {
        loop->AddMessageFilter(this);
        loop->AddIdleHandler(this);
    }
}

// The loop keeps plain pointers to the frame, so this must run before the frame is destroyed.
void CMainFrame::RemoveFromMessageLoop()
{
    if (WTL::CMessageLoop* loop = _Module.GetMessageLoop()) {
        loop->RemoveMessageFilter(this);
        loop->RemoveIdleHandler(this);
    }
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    try {
        // Comes before the parts are collected, so that a bar made for this message can already
        // take part in filtering it.
        CreateDeferredBarsForInput(*msg);
        // Collected afresh for each message: bars gain their windows at different times, and
        // ApplySetting replaces m_userAccel. A bar without a window is passed as null.
        CFrameFilterParts parts;
        parts.frame = m_hWnd;
        parts.focusFollower = &m_focusFollower;
        parts.inputKeys = &m_inputKeys;
        parts.userAccel = m_userAccel;
        parts.playPanelFilter = m_playPanel && m_playPanel->IsWindow() ? m_playPanel.get() : nullptr;
        parts.commandBar = m_commandBar->IsWindow() ? m_commandBar.get() : nullptr;
        parts.addressBarFilter = m_addressBar->IsWindow() ? m_addressBar.get() : nullptr;
        if (CMainView* view = m_mainView.get())
            parts.anyMouseMessage = [view](const MSG& message) { view->OnAnyMouseMessage(message); };
        return FilterFrameMessage(*msg, parts, ICommandRouter::Instance);
    } catch (...) {
        ATL::AtlHandleCaughtException(std::current_exception());
        // The message counts as not handled and goes on its usual way.
        return FALSE;
    }
}

// ApplySetting also calls this directly, so the command states follow new settings without waiting
// for the loop to fall idle.
BOOL CMainFrame::OnIdle()
{
    try {
        if (HasCurrentSetting())
            RunIdleUpdate(*this, ICommandRouter::Instance, GetCurrentSetting(), IsFullScreen());
    } catch (...) {
        ATL::AtlHandleCaughtException(std::current_exception());
    }
    return FALSE;
}

LRESULT CMainFrame::OnInitMenuPopup(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    // The UI-update part applies the states next.
    handled = FALSE;
    // GetSubMenu counts positions from zero, so index 6 is the seventh item of the main menu.
    // Moving items there means changing kBookmarkPopup.
    const HMENU bookmarks = m_commandBar->GetMenu() ? ::GetSubMenu(m_commandBar->GetMenu(), kBookmarkPopup) : nullptr;
    ICommandRouter* const router = ICommandRouter::Instance;
    // A nonzero high word marks the window's system menu. Other popups are told apart by comparing
    // handles.
    if (!HIWORD(lParam) && bookmarks && reinterpret_cast<HMENU>(wParam) == bookmarks && router)
        router->RunSlot(kBookmarkMenuSlot);
    return 0;
}

}  // namespace fvt
