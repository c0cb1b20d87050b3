#include "view/MainView.h"

#include "document/LoadThread.h"
#include "render/renderers/SceneRenderer.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "uikit/windows/InputUtil.h"
#include "view/FrameHost.h"
#include "view/MainViewCtrler.h"

// The view hands its mouse and key messages to the controller it makes and
// owns. Made and ended here, beside those hand-overs, so that the rest of
// the view, which the controllers act on, does not include them.

namespace fvt {

CMainView::CMainView(IMainFrameHost& host, IMainViewCommands& commands, CDoc& doc)
    : m_host(host),
      m_commands(commands),
      m_doc(doc),
      m_action(CActionNone::Create()),
      m_sceneRenderer(std::make_unique<CSceneRenderer>(*this)),
      m_loadThread(std::make_unique<CLoadThread>(*this)),
      m_ctrler(std::make_unique<CMainViewCtrler>(*this))
{
}

CMainView::~CMainView()
{
    m_docListener.Reset();
    if (GetNaviView() == this)
        SetNaviView(nullptr);
    m_loadThread->Stop();
    m_stepListeners.Destroy();
    m_motionEndListeners.Destroy();
    m_tickStatusListeners.Destroy();
    if (m_messageFont)
        ::DeleteObject(m_messageFont);
}

LRESULT CMainView::OnMouseMove(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    m_ctrler->OnMouseMove(static_cast<UINT>(wParam), PointFromLParam(lParam));
    return 0;
}

LRESULT CMainView::OnButtonDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    SetFocus();
    const UINT keys = static_cast<UINT>(wParam);
    if (message == WM_LBUTTONDOWN)
        m_ctrler->OnLButtonDown(keys, PointFromLParam(lParam));
    else
        m_ctrler->OnRButtonDown(keys, PointFromLParam(lParam));
    return 0;
}

LRESULT CMainView::OnButton(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const UINT keys = static_cast<UINT>(wParam);
    const POINT point = PointFromLParam(lParam);
    switch (message) {
    case WM_LBUTTONUP:
        m_ctrler->OnLButtonUp(keys, point);
        break;
    case WM_LBUTTONDBLCLK:
        m_ctrler->OnLButtonDblClk(keys, point);
        break;
    case WM_RBUTTONUP:
        m_ctrler->OnRButtonUp(keys, point);
        break;
    default:
        m_ctrler->OnRButtonDblClk(keys, point);
        break;
    }
    return 0;
}

LRESULT CMainView::OnMouseWheel(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    m_host.LeaveMenuHotTracking();
    const int delta = ScaleWheelDelta(GET_WHEEL_DELTA_WPARAM(wParam), GetSetting().UI.WheelSense);
    m_ctrler->OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), delta, PointFromLParam(lParam));
    return 0;
}

LRESULT CMainView::OnCaptureChanged(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const struct {
        int key;
        UINT bit;
    } keys[] = {{VK_CONTROL, MK_CONTROL}, {VK_LBUTTON, MK_LBUTTON},   {VK_MBUTTON, MK_MBUTTON}, {VK_RBUTTON, MK_RBUTTON},
                {VK_SHIFT, MK_SHIFT},     {VK_XBUTTON1, MK_XBUTTON1}, {VK_XBUTTON2, MK_XBUTTON2}};
    UINT bits = 0;
    for (const auto& key : keys)
        bits |= (::GetKeyState(key.key) & 0x8000) ? key.bit : 0;
    m_ctrler->OnCaptureChanged(reinterpret_cast<HWND>(lParam), bits, MessagePoint());
    return 0;
}

LRESULT CMainView::OnKey(UINT message, WPARAM wParam, LPARAM, BOOL&)
{
    WakeTicks();
    if (message == WM_KEYDOWN)
        m_ctrler->OnKeyDown(static_cast<UINT>(wParam));
    else
        m_ctrler->OnKeyUp(static_cast<UINT>(wParam));
    return 0;
}

}  // namespace fvt
