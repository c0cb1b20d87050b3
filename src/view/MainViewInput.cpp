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

namespace {

// What the page shows of the picture of a cell; empty when it shows none.
RECT ShownImage(const CFramePtr& frame, const RECT& client)
{
    RECT shown{};
    if (frame && frame->m_target)
        ::IntersectRect(&shown, &frame->m_imageRect, &client);
    return shown;
}

// Where the keyboard's context menu opens, as a file list's does: at the
// selection (its focused picture first) when the page shows it, else at the
// focused picture, else in the middle of the view.
POINT KeyboardMenuPoint(const CLayout* layout, int focused, const RECT& client)
{
    RECT selected{};
    RECT current{};
    const int count = layout ? static_cast<int>(layout->m_cells.size()) : 0;
    for (int cell = 0; cell < count; ++cell) {
        const CFramePtr& frame = layout->m_cells[static_cast<size_t>(cell)];
        const RECT shown = ShownImage(frame, client);
        if (::IsRectEmpty(&shown))
            continue;
        const bool isFocused = layout->TargetIndexFromCell(cell) == focused;
        if (isFocused)
            current = shown;
        if (frame->m_target->IsSelected() && (isFocused || ::IsRectEmpty(&selected)))
            selected = shown;
    }
    const RECT& at = !::IsRectEmpty(&selected) ? selected : !::IsRectEmpty(&current) ? current : client;
    return {(at.left + at.right) / 2, (at.top + at.bottom) / 2};
}

}  // namespace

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
    // The Menu key opens the menu when it is let go, as the system's default
    // handling of the key, which the view keeps from it, would.
    if (message == WM_KEYUP && wParam == VK_APPS)
        ShowKeyboardContextMenu();
    return 0;
}

// Shift+F10 is handled here rather than by the default handling, which
// would also count the F10 towards the menu bar's keyboard mode.
LRESULT CMainView::OnSysKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    handled = wParam == VK_F10 && (::GetKeyState(VK_SHIFT) & 0x8000) && !(::GetKeyState(VK_MENU) & 0x8000);
    if (handled)
        ShowKeyboardContextMenu();
    return 0;
}

// The mouse's menu comes from the push actions; a point of (-1, -1) is the
// keyboard's.
LRESULT CMainView::OnContextMenu(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    handled = LOWORD(lParam) == 0xFFFF && HIWORD(lParam) == 0xFFFF;
    if (handled)
        ShowKeyboardContextMenu();
    return 0;
}

void CMainView::ShowKeyboardContextMenu()
{
    if (m_commands.IsContextMenuShowing())
        return;
    m_ctrler->ShowContextMenuAt(0, KeyboardMenuPoint(GetLayout().get(), m_focusedIndex, GetClientRect()));
}

}  // namespace fvt
