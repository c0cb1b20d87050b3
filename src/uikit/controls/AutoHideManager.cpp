/*
 * Decides on each pointer move whether the bar is shown or hidden. A pinned bar or a keep-shown
 * listener settles it first; otherwise the host's activity and the pointer's distance from the
 * edge or the bar do, and the before-show or before-hide listeners can still cancel. Refresh,
 * HideBar and ShowBar act without asking listeners.
 */
#include "uikit/controls/AutoHideManager.h"

namespace {

// Both corners go through one call, which lets MapWindowPoints keep left before right when client
// is mirrored.
RECT WindowRectIn(HWND window, HWND client)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

void CAutoHideManager::OnQueryKeepShown(bool& keep)
{
    m_keepShownListeners.Fire(this, &keep);
}

void CAutoHideManager::OnBeforeShow(bool& cancel)
{
    m_beforeShowListeners.Fire(this, &cancel);
}

void CAutoHideManager::OnBeforeHide(bool& cancel)
{
    m_beforeHideListeners.Fire(this, &cancel);
}

bool CAutoHideManager::OnMouseMove(POINT point)
{
    // The bar's own style bit is read, so a bar inside a hidden host still counts as visible here,
    // unlike in IsShownAutoHidden.
    const bool visible = (::GetWindowLongPtrW(m_hBar, GWL_STYLE) & WS_VISIBLE) != 0;
    bool keep = false;
    OnQueryKeepShown(keep);
    if (keep || m_pinned) {
        if (visible)
            return false;
        ::ShowWindow(m_hBar, SW_SHOW);
        return true;
    }
    const bool active = IsHostActive();
    const RECT host = HostWindowRectInClient();
    if (visible) {
        // While the host is active, or the pointer is over it, the bar stays until the pointer is
        // beyond the margin; otherwise it goes at once.
        if (active || ::PtInRect(&host, point)) {
            if (!IsBeyondBar(point))
                return false;
        }
        return Hide();
    }
    if (!active && !::PtInRect(&host, point))
        return false;
    return IsNearEdge(point) && Show();
}

bool CAutoHideManager::IsHostActive() const
{
    const HWND foreground = ::GetForegroundWindow();
    return foreground && (foreground == m_hHost || ::IsChild(foreground, m_hHost));
}

// This covers the frame too, so left and top can be negative in client coordinates.
RECT CAutoHideManager::HostWindowRectInClient() const
{
    return WindowRectIn(m_hHost, m_hHost);
}

// With a right-hand bar starting at x 800 and a margin of 24, x 776 keeps it and 775 hides it.
bool CAutoHideManager::IsBeyondBar(POINT point) const
{
    const RECT bar = WindowRectIn(m_hBar, m_hHost);
    switch (m_edge) {
    case EDGE_TOP:
        return point.y > bar.bottom + m_hideMargin;
    case EDGE_RIGHT:
        return point.x < bar.left - m_hideMargin;
    case EDGE_BOTTOM:
        return point.y < bar.top - m_hideMargin;
    case EDGE_LEFT:
        return point.x > bar.right + m_hideMargin;
    default:
        return false;
    }
}

// In a client area 1000 wide with a margin of 1, the right edge reacts from x 999. Points past the
// edge count as near.
bool CAutoHideManager::IsNearEdge(POINT point) const
{
    RECT client{};
    ::GetClientRect(m_hHost, &client);
    switch (m_edge) {
    case EDGE_TOP:
        return point.y <= client.top + m_showMargin;
    case EDGE_RIGHT:
        return point.x >= client.right - m_showMargin;
    case EDGE_BOTTOM:
        return point.y >= client.bottom - m_showMargin;
    case EDGE_LEFT:
        return point.x <= client.left + m_showMargin;
    default:
        return false;
    }
}

bool CAutoHideManager::Show()
{
    bool cancel = false;
    OnBeforeShow(cancel);
    if (cancel)
        return false;
    ::ShowWindow(m_hBar, SW_SHOW);
    return true;
}

bool CAutoHideManager::Hide()
{
    bool cancel = false;
    OnBeforeHide(cancel);
    if (cancel)
        return false;
    ::ShowWindow(m_hBar, SW_HIDE);
    return true;
}

void CAutoHideManager::Refresh()
{
    if (!m_hBar)
        return;
    if (m_pinned)
        ::ShowWindow(m_hBar, SW_SHOWNA);
    else
        ::SetWindowPos(m_hBar, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

bool CAutoHideManager::IsShownAutoHidden() const
{
    return !m_pinned && m_hBar && ::IsWindowVisible(m_hBar);
}

void CAutoHideManager::HideBar()
{
    if (!m_pinned)
        ::ShowWindow(m_hBar, SW_HIDE);
}

void CAutoHideManager::ShowBar()
{
    if (m_hBar && !::IsWindowVisible(m_hBar))
        ::SetWindowPos(m_hBar, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}
