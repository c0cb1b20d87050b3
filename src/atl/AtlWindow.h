/*
 * Gives a window handle methods that pass it to the Win32 calls, so callers need not repeat it.
 * The handle is the only state, and the inline methods forward it unchecked, so a null or stale
 * handle fails as the Win32 call defines. CWindowImplBaseT and CContainedWindowT build on this by
 * default: they fill the handle when they bind to a window and reset it when they let go.
 */
#pragma once

#include <windows.h>

namespace ATL {

// A wide window handle with the helpers the program calls on it. It owns
// nothing: the window lives on when the wrapper goes.
class CWindowW
{
public:
    static const RECT rcDefault;  // the system's default position and size

    // Not explicit, so a bare HWND converts to a wrapper, and the conversion operator turns it
    // back. Copies share one handle, and clearing one leaves the others as they were.
    CWindowW(HWND window = nullptr) noexcept : m_hWnd(window) {}
    CWindowW& operator=(HWND window) noexcept
    {
        m_hWnd = window;
        return *this;
    }
    operator HWND() const noexcept { return m_hWnd; }

    // Replaces the held handle without touching the window it named before.
    void Attach(HWND window) noexcept { m_hWnd = window; }
    HWND Detach() noexcept
    {
        HWND window = m_hWnd;
        m_hWnd = nullptr;
        return window;
    }

    HWND Create(const wchar_t* className, HWND parent, const RECT& rect, const wchar_t* windowName = nullptr,
                DWORD style = 0, DWORD exStyle = 0, HMENU menuOrId = nullptr, void* createParam = nullptr) noexcept;
    BOOL DestroyWindow() noexcept;

    BOOL IsWindow() const noexcept { return ::IsWindow(m_hWnd); }
    BOOL IsWindowVisible() const noexcept { return ::IsWindowVisible(m_hWnd); }
    // The result tells whether the window was visible before, not whether the call worked.
    BOOL ShowWindow(int command) noexcept { return ::ShowWindow(m_hWnd, command); }
    BOOL UpdateWindow() noexcept { return ::UpdateWindow(m_hWnd); }
    // Nonzero means the window was disabled before the call.
    BOOL EnableWindow(BOOL enable = TRUE) noexcept { return ::EnableWindow(m_hWnd, enable); }
    HWND SetFocus() noexcept { return ::SetFocus(m_hWnd); }

    // For a top-level popup this is the owner, not a parent.
    HWND GetParent() const noexcept { return ::GetParent(m_hWnd); }
    HWND GetDlgItem(int id) const noexcept { return ::GetDlgItem(m_hWnd, id); }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) noexcept
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    // Returns before the message is handled, so anything lParam points to must outlive this call.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) noexcept
    {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }

    DWORD GetStyle() const noexcept { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const noexcept { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
    // Removes and adds style bits; with flags, SetWindowPos then applies the frame change.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0) noexcept;
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0) noexcept;

    BOOL SetWindowText(const wchar_t* text) noexcept { return ::SetWindowTextW(m_hWnd, text); }
    // The size counts the terminating null; longer text is cut. GetWindowTextLength leaves the
    // null out, so a buffer needs one more character than it reports.
    int GetWindowText(wchar_t* buffer, int size) const noexcept { return ::GetWindowTextW(m_hWnd, buffer, size); }
    int GetWindowTextLength() const noexcept { return ::GetWindowTextLengthW(m_hWnd); }
    // The window does not take over the font; the caller keeps it alive while it is in use.
    void SetFont(HFONT font, BOOL redraw = TRUE) noexcept
    {
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw, 0));
    }
    HFONT GetFont() const noexcept
    {
        return reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    }

    BOOL GetWindowRect(RECT* rect) const noexcept { return ::GetWindowRect(m_hWnd, rect); }
    BOOL GetClientRect(RECT* rect) const noexcept { return ::GetClientRect(m_hWnd, rect); }
    BOOL ClientToScreen(POINT* point) const noexcept { return ::ClientToScreen(m_hWnd, point); }
    BOOL ClientToScreen(RECT* rect) const noexcept;
    BOOL ScreenToClient(POINT* point) const noexcept { return ::ScreenToClient(m_hWnd, point); }
    BOOL ScreenToClient(RECT* rect) const noexcept;
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) noexcept
    {
        return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
    }
    // A RECT holds edges but the call wants a size: {10, 20, 110, 70} becomes position 10, 20 and
    // size 100 by 50.
    BOOL SetWindowPos(HWND insertAfter, const RECT* rect, UINT flags) noexcept
    {
        return SetWindowPos(insertAfter, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                            flags);
    }
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) noexcept
    {
        return ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    BOOL MoveWindow(const RECT* rect, BOOL repaint = TRUE) noexcept
    {
        return MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    // Centres on the given window, else on the parent (a child) or the visible,
    // not minimised owner (a top-level window), kept inside the monitor's work area.
    BOOL CenterWindow(HWND center = nullptr) noexcept;

    BOOL Invalidate(BOOL erase = TRUE) noexcept { return ::InvalidateRect(m_hWnd, nullptr, erase); }
    BOOL InvalidateRect(const RECT* rect, BOOL erase = TRUE) noexcept { return ::InvalidateRect(m_hWnd, rect, erase); }
    // Each DC obtained here goes back through ReleaseDC on the same window.
    HDC GetDC() noexcept { return ::GetDC(m_hWnd); }
    int ReleaseDC(HDC dc) noexcept { return ::ReleaseDC(m_hWnd, dc); }

    // Without a procedure the ticks arrive as WM_TIMER messages. Reusing an id on this window
    // replaces its timer.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC procedure = nullptr) noexcept
    {
        return ::SetTimer(m_hWnd, id, elapse, procedure);
    }
    BOOL KillTimer(UINT_PTR id) noexcept { return ::KillTimer(m_hWnd, id); }

    HWND m_hWnd;
};

}  // namespace ATL
