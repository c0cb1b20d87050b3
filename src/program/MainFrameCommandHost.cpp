/*
 * Answers the commands' questions about the main frame by forwarding to the frame or to the bar,
 * panel or tab that holds the answer. The object publishes itself through the shared Instance
 * pointer while it lives. Parts of the frame may be missing or have no window yet, so the lookups
 * check for that and answer null, false or 0 instead of failing.
 */
#include "program/MainFrameCommandHost.h"

#include "app/AddressBar.h"
#include "app/CommandBar.h"
#include "app/MainFrame.h"
#include "app/PlayPanel.h"
#include "app/SidePanel.h"
#include "resources/CommandIds.h"
#include "uikit/controls/AutoHideManager.h"
#include "view/MainView.h"

#include <utility>

CMainFrameCommandHost::CMainFrameCommandHost(fvt::CMainFrame& frame)
    : m_frame(frame), m_previous(std::exchange(Instance, this))
{
}

CMainFrameCommandHost::~CMainFrameCommandHost()
{
    // Puts back the displaced host, so nested hosts must be destroyed in the reverse order of
    // their construction.
    Instance = m_previous;
}

HWND CMainFrameCommandHost::GetFrameWindow() const
{
    return m_frame.m_hWnd;
}

fvt::CMainView* CMainFrameCommandHost::GetMainView() const
{
    fvt::CMainView* view = m_frame.GetMainView();
    // A view object whose window is not created, or already destroyed, counts as no view; callers
    // must handle null.
    return view && view->IsWindow() ? view : nullptr;
}

void CMainFrameCommandHost::ApplySetting()
{
    m_frame.ApplySetting();
}

void CMainFrameCommandHost::SaveSetting()
{
    m_frame.SaveSetting();
}

bool CMainFrameCommandHost::IsRightButtonMenuCommand() const
{
    return m_frame.IsRightButtonMenuCommand();
}

HFONT CMainFrameCommandHost::GetUIFont() const
{
    return m_frame.GetUIFont();
}

CDpiPair CMainFrameCommandHost::GetDpiPair() const
{
    return m_frame.GetDpiPair();
}

void CMainFrameCommandHost::RunIdlePass()
{
    m_frame.OnIdle();
}

void CMainFrameCommandHost::HideAutoHideBars()
{
    for (const auto& bar : m_frame.GetAutoHide()) {
        // The list can hold empty entries.
        if (bar)
            bar->HideBar();
    }
}

UINT CMainFrameCommandHost::TrackMenu(HMENU popup, UINT flags, POINT screen)
{
    fvt::CCommandBar* bar = m_frame.GetCommandBar().get();
    // Without a bar window or a popup no menu is shown and the result is 0.
    if (!bar || !bar->IsWindow() || !popup)
        return 0;
    return bar->TrackPopupMenu(popup, flags, screen.x, screen.y);
}

// Finds the bar that carries the button, then the child window with the button's id. When either
// is missing it returns false and leaves screen untouched.
bool CMainFrameCommandHost::GetButtonRect(fvt::FrameButton button, RECT& screen) const
{
    HWND bar = nullptr;
    int id = 0;
    switch (button) {
    case fvt::FrameButton::SearchMenu:
        // A null handle here, or an unlisted button, falls through to the false result below.
        bar = m_frame.GetAddressBar() ? m_frame.GetAddressBar()->m_hWnd : nullptr;
        id = ID_SEARCH_MENU;
        break;
    case fvt::FrameButton::PlayMenu:
        bar = m_frame.GetPlayPanel() ? m_frame.GetPlayPanel()->m_hWnd : nullptr;
        id = fvt::CPlayPanel::kPlayMenuButtonId;
        break;
    }
    const HWND item = bar && ::IsWindow(bar) ? ::GetDlgItem(bar, id) : nullptr;
    return item && ::GetWindowRect(item, &screen);
}

HMENU CMainFrameCommandHost::GetMenuBarPopup(int position) const
{
    const fvt::CCommandBar* bar = m_frame.GetCommandBar().get();
    const HMENU menu = bar ? bar->GetMenu() : nullptr;
    // GetSubMenu counts positions from 0 and gives null for an item that opens no submenu, so null
    // does not prove that the bar is missing.
    return menu ? ::GetSubMenu(menu, position) : nullptr;
}

CBookmarkMenu* CMainFrameCommandHost::GetBookmarkMenu() const
{
    const fvt::CCommandBar* bar = m_frame.GetCommandBar().get();
    return bar ? bar->m_bookmarkMenu.get() : nullptr;
}

bool CMainFrameCommandHost::IsFocusInSidePanel() const
{
    const fvt::CSidePanel* sidePanel = m_frame.GetSidePanel().get();
    const HWND panel = sidePanel ? sidePanel->m_hWnd : nullptr;
    // GetFocus sees only the calling thread's windows; from another thread the answer would be
    // false.
    const HWND focus = ::GetFocus();
    // IsChild is false for the panel itself, hence the separate comparison; it does cover
    // descendants at any depth.
    return panel && focus && (focus == panel || ::IsChild(panel, focus));
}

fvt::CSideTab* CMainFrameCommandHost::FindSideTab() const
{
    const fvt::CSidePanel* panel = m_frame.GetSidePanel().get();
    if (!panel)
        return nullptr;
    fvt::CSideTab& tab = panel->GetSideTab();
    return tab.IsWindow() ? &tab : nullptr;
}

fvt::CFolderView* CMainFrameCommandHost::GetActiveFolderView() const
{
    const fvt::CSideTab* tab = FindSideTab();
    // Null either when the tabs have no window or when the active tab offers no tree view.
    return tab ? tab->GetActiveTreeView() : nullptr;
}

int CMainFrameCommandHost::GetSideViewIndex() const
{
    const fvt::CSideTab* tab = FindSideTab();
    // 0 also stands for missing tabs, so it cannot be told apart from a selection of index 0.
    return tab ? tab->GetCurSel() : 0;
}

bool CMainFrameCommandHost::HasCutTreeItem() const
{
    const fvt::CSideTab* tab = FindSideTab();
    // Both trees are asked, whichever tab is active.
    return tab && (tab->GetFolderView().GetCutItem() || tab->GetFavoriteView().GetCutItem());
}

fvt::CSlideshow* CMainFrameCommandHost::GetSlideshow() const
{
    fvt::CPlayPanel* panel = m_frame.GetPlayPanel().get();
    // The slideshow belongs to the play panel, so the pointer must not be kept beyond the panel's
    // life.
    return panel ? &panel->GetSlideshow() : nullptr;
}
