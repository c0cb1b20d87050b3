/*
 * Builds the rebar that holds the command bar and the address bar, and votes on whether it may
 * auto-hide. Create has to succeed before AddBands, which works on the window it made.
 */
#include "app/MenuPanel.h"

#include "atl/AtlCmdBar.h"
#include "foundation/EventListener.h"
#include "uikit/controls/AutoHideManager.h"

#include <commctrl.h>

namespace fvt {

HWND CMenuPanel::Create(HWND parent)
{
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_COOL_CLASSES | ICC_BAR_CLASSES};
    if (!::InitCommonControlsEx(&controls))
        return nullptr;
    const RECT rect{0, 0, 100, 100};
    if (!CWindowImpl::Create(parent, rect, nullptr, GetWndStyle(0) | RBS_VARHEIGHT, 0, kControlId))
        return nullptr;
    REBARINFO info{};
    info.cbSize = sizeof info;
    // A rebar that refuses its bar information is destroyed here, so a null result leaves no
    // window behind.
    if (!SetBarInfo(&info)) {
        DestroyWindow();
        return nullptr;
    }
    return m_hWnd;
}

void CMenuPanel::AddBands(HWND commandBar, HWND addressBar)
{
    if (commandBar)
        WTL::AddSimpleReBarBandCtrl(m_hWnd, commandBar, {kCommandBarBand});
    if (addressBar)
        WTL::AddSimpleReBarBandCtrl(m_hWnd, addressBar, {kAddressBarBand, nullptr, true, 0, true});
    RemoveGrippers();
}

void CMenuPanel::ApplySetting(CAutoHideManager* manager, const WTL::CCommandBarCtrlBase* commandBar)
{
    // The command bar is replaced on each call, even once the veto is registered.
    m_commandBar = commandBar;
    if (m_vetoRegistered || !manager)
        return;
    manager->m_beforeHideListeners.Add(MakeMemfunListener(this, &CMenuPanel::CanHide));
    m_vetoRegistered = true;
}

void CMenuPanel::CanHide(void*, void* argument)
{
    // The argument must point to a bool. It is only ever raised to true, so another listener's
    // veto stands.
    bool& veto = *static_cast<bool*>(argument);
    if (m_commandBar && (m_commandBar->IsMenuActive() || m_commandBar->IsKeyboardMode())) {
        veto = true;
        return;
    }
    const HWND capture = ::GetCapture();
    if (capture && (capture == m_hWnd || ::IsChild(m_hWnd, capture)))
        veto = true;
}

}  // namespace fvt
