#include "app/MainFrame.h"

#include "app/GlobalResources.h"
#include "app/MsgBand.h"
#include "app/SidePanel.h"
#include "uikit/controls/AutoHideManager.h"
#include "view/MainView.h"

namespace fvt {

namespace {

constexpr DWORD kSidePanelStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

}  // namespace

void CMainFrame::CreateSidePanel()
{
    // Without its window the frame lays out without the panel.
    if (m_sidePanel->Create(m_hWnd, ATL::CWindowW::rcDefault, nullptr, kSidePanelStyle))
        AddAutoHideBar(kSideBar, m_sidePanel->m_hWnd, CAutoHideManager::EDGE_LEFT);
}

void CMainFrame::CreateMsgBand()
{
    // The band's texts are the global resources'; without them the view
    // shows no band.
    if (CGlobalResources::Get())
        m_msgBand = std::make_shared<CMsgBand>(*this, CMsgBandTexts::FromGlobalResources());
}

IMsgBand* CMainFrame::GetMsgBand() const
{
    return m_msgBand.get();
}

CAutoHideManager* CMainFrame::GetSidePanelAutoHide() const
{
    return m_autoHide.At(kSideBar);
}

const CTargets& CMainFrame::GetBandShownTargets() const
{
    return m_mainView->GetShownTargets();
}

const CTargets& CMainFrame::GetBandListedTargets() const
{
    return m_mainView->GetDocTargets();
}

CNaviPtr CMainFrame::GetBandNavi() const
{
    return m_mainView->GetCurrentNavi();
}

}  // namespace fvt
