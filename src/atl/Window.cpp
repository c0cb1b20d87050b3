/*
 * Implements the operations of a window handle wrapper that take more than one plain system call:
 * creating, destroying, changing styles, mapping rectangles and centring. They work on m_hWnd,
 * which Create fills and a successful DestroyWindow clears. Both style methods share ModifyLong,
 * and both rectangle methods share MapRect with the null window standing for the screen.
 */
#include "atl/AtlWindow.h"

#include "atl/AtlModule.h"

#include <algorithm>

namespace ATL {

const RECT CWindowW::rcDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

namespace {

BOOL ModifyLong(HWND window, int index, DWORD remove, DWORD add, UINT flags) noexcept
{
    const DWORD old = static_cast<DWORD>(::GetWindowLongPtrW(window, index));
    // A bit named in both masks ends up set: old 5, remove 4 and add 4 give 5, so nothing is
    // written and the answer is FALSE.
    const DWORD now = (old & ~remove) | add;
    if (now == old)
        return FALSE;
    ::SetWindowLongPtrW(window, index, static_cast<LONG_PTR>(now));
    // Windows caches frame data, so a change of border styles shows only after a call with
    // SWP_FRAMECHANGED; flags of 0 skip this step.
    if (flags)
        ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

// The window a dialog or popup centres on when none is given.
HWND DefaultCenter(HWND window) noexcept
{
    if (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)
        return ::GetParent(window);
    const HWND owner = ::GetWindow(window, GW_OWNER);
    // A hidden or minimised owner has no useful place on the screen, so null makes the caller use
    // the monitor's work area.
    return owner && ::IsWindowVisible(owner) && !::IsIconic(owner) ? owner : nullptr;
}

// MapWindowPoints answers 0 both for a failure and for an offset of 0.
BOOL MapRect(HWND from, HWND to, RECT* rect) noexcept
{
    ::SetLastError(ERROR_SUCCESS);
    return ::MapWindowPoints(from, to, reinterpret_cast<POINT*>(rect), 2) != 0 || ::GetLastError() == ERROR_SUCCESS;
}

}  // namespace

HWND CWindowW::Create(const wchar_t* className, HWND parent, const RECT& rect, const wchar_t* windowName,
                      DWORD style, DWORD exStyle, HMENU menuOrId, void* createParam) noexcept
{
    // m_hWnd is overwritten even on failure, with null, and a window it held before is not
    // destroyed.
    m_hWnd = ::CreateWindowExW(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, parent, menuOrId, _AtlBaseModule.GetModuleInstance(), createParam);
    return m_hWnd;
}

BOOL CWindowW::DestroyWindow() noexcept
{
    // On failure the handle is kept, since the window still exists.
    if (!::DestroyWindow(m_hWnd))
        return FALSE;
    m_hWnd = nullptr;
    return TRUE;
}

BOOL CWindowW::ModifyStyle(DWORD remove, DWORD add, UINT flags) noexcept
{
    return ModifyLong(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CWindowW::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) noexcept
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

BOOL CWindowW::ClientToScreen(RECT* rect) const noexcept
{
    return MapRect(m_hWnd, nullptr, rect);
}

BOOL CWindowW::ScreenToClient(RECT* rect) const noexcept
{
    return MapRect(nullptr, m_hWnd, rect);
}

BOOL CWindowW::CenterWindow(HWND center) noexcept
{
    if (!center)
        center = DefaultCenter(m_hWnd);
    RECT window{};
    if (!::GetWindowRect(m_hWnd, &window))
        return FALSE;

    // The monitor of the centre window decides, so the window may move to another screen.
    const HMONITOR monitor = ::MonitorFromWindow(center ? center : m_hWnd, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(monitor, &info))
        return FALSE;
    const RECT area = info.rcWork;

    RECT around = area;
    if (center)
        ::GetWindowRect(center, &around);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    int x = (around.left + around.right - width) / 2;
    int y = (around.top + around.bottom - height) / 2;
    // The left and top limits are applied last, so a window too large for the work area keeps its
    // top left corner visible: with an area of 0 to 1000 and a width of 1200, min gives at most
    // -200 and max brings it to 0.
    x = std::max(static_cast<int>(area.left), std::min(x, static_cast<int>(area.right) - width));
    y = std::max(static_cast<int>(area.top), std::min(y, static_cast<int>(area.bottom) - height));

    // A child window moves in its parent's client coordinates.
    POINT place{x, y};
    if (::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & WS_CHILD)
        ::ScreenToClient(::GetParent(m_hWnd), &place);
    return ::SetWindowPos(m_hWnd, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace ATL
