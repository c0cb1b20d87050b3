/*
 * Creates the scroll and play panels as children of the frame and hands each to auto-hide with its
 * edge. A panel whose window cannot be created is not registered.
 */
#include "app/MainFrame.h"

#include "app/PlayPanel.h"
#include "app/ScrollPanel.h"
#include "uikit/controls/AutoHideManager.h"

namespace fvt {

namespace {

// Has no WS_VISIBLE, so the panel starts hidden.
constexpr DWORD kScrollPanelStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

}  // namespace

void CMainFrame::CreateScrollPanel()
{
    if (m_scrollPanel->Create(m_hWnd, ATL::CWindowW::rcDefault, nullptr, kScrollPanelStyle))
        AddAutoHideBar(kScrollBar, m_scrollPanel->m_hWnd, CAutoHideManager::EDGE_RIGHT);
}

void CMainFrame::CreatePlayPanel()
{
    if (!m_playPanel->Create(m_hWnd))
        return;
    AddAutoHideBar(kPlayBar, m_playPanel->m_hWnd, CAutoHideManager::EDGE_BOTTOM);
    // Its buttons show the states of the frame's UI map.
    UIAddChildWindowContainer(m_playPanel->m_hWnd);
}

}  // namespace fvt
