/*
 * Filters mouse moves through a chain of tests and sets the focus to the message's window only
 * when none objects.
 */
#include "uikit/windows/FocusFollower.h"

#include "uikit/windows/WindowUtil.h"

namespace {

// The top-level window above a child window.
HWND TopOf(HWND window)
{
    // GetParent returns the owner for a popup, so the style is tested first to end the climb
    // there.
    while (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) {
        const HWND parent = ::GetParent(window);
        if (!parent)
            break;
        window = parent;
    }
    return window;
}

}  // namespace

bool CFocusFollower::IsExcluded(HWND target) const
{
    for (const HWND excluded : m_excluded) {
        if (IsSameOrChildWindow(excluded, target))
            return true;
    }
    return false;
}

bool CFocusFollower::IsSamePoint(const MSG& msg)
{
    const bool same = m_hasLastPoint && msg.pt.x == m_lastPoint.x && msg.pt.y == m_lastPoint.y;
    m_lastPoint = msg.pt;
    m_hasLastPoint = true;
    return same;
}

bool CFocusFollower::OnMouseMove(const MSG& msg, bool keepFocus)
{
    // IsSamePoint records the point, so it stands before the other conditions: a move ignored for
    // keepFocus, suspension or capture still counts as the last one.
    if (msg.message != WM_MOUSEMOVE || IsSamePoint(msg) || keepFocus || m_suspended > 0 || ::GetCapture())
        return false;
    const HWND target = msg.hwnd;
    const HWND focus = ::GetFocus();
    if (!focus || focus == target)
        return false;
    if (m_top && TopOf(focus) != m_top)
        return false;
    // A focus already inside the target stays, or moving over a parent's own area would take it
    // from the child.
    if (::IsChild(target, focus) || IsExcluded(target))
        return false;
    ::SetFocus(target);
    return true;
}
