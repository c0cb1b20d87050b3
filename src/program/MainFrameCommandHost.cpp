#include "program/MainFrameCommandHost.h"

#include "app/MainFrame.h"
#include "uikit/controls/AutoHideManager.h"
#include "view/MainView.h"

#include <utility>

CMainFrameCommandHost::CMainFrameCommandHost(fvt::CMainFrame& frame)
    : m_frame(frame), m_previous(std::exchange(Instance, this))
{
}

CMainFrameCommandHost::~CMainFrameCommandHost()
{
    Instance = m_previous;
}

HWND CMainFrameCommandHost::GetFrameWindow() const
{
    return m_frame.m_hWnd;
}

fvt::CMainView* CMainFrameCommandHost::GetMainView() const
{
    fvt::CMainView* view = m_frame.GetMainView();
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
        if (bar)
            bar->HideBar();
    }
}

fvt::CCommandBar* CMainFrameCommandHost::GetCommandBar() const
{
    return m_frame.GetCommandBar().get();
}

fvt::CAddressBar* CMainFrameCommandHost::GetAddressBar() const
{
    return m_frame.GetAddressBar().get();
}

fvt::CSidePanel* CMainFrameCommandHost::GetSidePanel() const
{
    return m_frame.GetSidePanel().get();
}

fvt::CPlayPanel* CMainFrameCommandHost::GetPlayPanel() const
{
    return m_frame.GetPlayPanel().get();
}
