#pragma once

#include "atl/AtlMsgMap.h"
#include "foundation/EventListener.h"
#include "uikit/windows/MonitorInfo.h"
#include "uikit/windows/WindowState.h"

#include <windows.h>

#include <optional>

// Switches a frame window T between its normal window and a window without
// caption and sizing border that covers one monitor, keeps the rectangle of
// the restored state current and shows the frame for the first time through
// t_message, which it posts to the frame, so that the first showing comes
// after the window's creation has finished. The frame chains the map first
// and adds to the initial show and to what follows a switch.
template <class T, UINT t_message>
class CFullScreenManager
{
public:
    BEGIN_MSG_MAP(CFullScreenManager)
        MESSAGE_HANDLER(t_message, OnShowInitialMessage)
        MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, OnWindowPosChanged)
        MESSAGE_HANDLER(WM_SYSCOMMAND, OnSysCommand)
    END_MSG_MAP()

    // Shows the window as the pending state asks, once per applied state.
    virtual void OnShowInitial()
    {
        if (!m_pendingState)
            return;
        const HWND window = Window();
        if (m_pendingState->fullScreen) {
            ::ShowWindow(window, SW_SHOW);
            SetFullScreen(true);
        } else {
            if (m_pendingState->maximized)
                ::ShowWindow(window, SW_SHOWMAXIMIZED);
            ::ShowWindow(window, SW_SHOW);
        }
        m_pendingState.reset();
        // Painted before anything else queued runs: until then the platform
        // shows the new window black (Wine's fresh surface).
        ::UpdateWindow(window);
        // Wine copies what was painted to the screen when the thread next
        // finds its queue empty, and the start-up that follows keeps it busy
        // for a while, showing the mapped window black: a peek that finds
        // nothing (WM_CREATE is never queued) lets the paint reach the
        // screen now. Windows shows a painted window at once; the peek
        // changes nothing there.
        MSG none;
        ::PeekMessageW(&none, window, WM_CREATE, WM_CREATE, PM_NOREMOVE | PM_NOYIELD);
    }
    // After every switch, with a null argument.
    virtual void OnFullScreenChanged(void* argument) = 0;
    // Before a switch moves the window, its styles already switched: the
    // window rectangle it is about to take.
    virtual void OnWindowRectComing(const RECT& rect) { (void)rect; }

    bool IsFullScreen() const { return m_bFullScreen; }
    // Fired by the frame's OnFullScreenChanged with the manager and a null
    // argument after every switch.
    CEventListenerList m_fullScreenListeners;
    // The window rectangle of the restored state.
    const RECT& GetNormalRect() const { return m_rcNormal; }
    bool IsShowPending() const { return m_pendingState.has_value(); }

    // Moves the hidden or restored window to the stored bounds, shifted onto
    // the screen, and posts t_message for the showing. A maximised or full
    // screen window stays as it is.
    void ApplyWindowSetting(const CWindowState& state)
    {
        const HWND window = Window();
        if (m_bFullScreen || ::IsZoomed(window))
            return;
        m_pendingState = state;
        if (!IsEmptyBounds(state.normalBounds)) {
            const RECT rect = ShiftIntoScreen(state.normalBounds, GetVirtualScreenRect());
            ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
            m_rcNormal = rect;
        }
        ::PostMessageW(window, t_message, 0, 0);
    }

    // Entering covers the monitor nearest to the window, taskbar included;
    // leaving restores the styles and the rectangle saved on entering.
    void SetFullScreen(bool on)
    {
        if (on == m_bFullScreen)
            return;
        m_bFullScreen = on;
        const HWND window = Window();
        if (on)
            Enter(window);
        else
            Leave(window);
        OnFullScreenChanged(nullptr);
    }

protected:
    ~CFullScreenManager() = default;

    // Set by ApplyWindowSetting, cleared by the showing it posts.
    std::optional<CWindowState> m_pendingState;
    bool m_bFullScreen = false;
    RECT m_rcNormal{};
    RECT m_rcSaved{};
    DWORD m_dwSavedStyle = static_cast<DWORD>(-1);
    DWORD m_dwSavedExStyle = static_cast<DWORD>(-1);

private:
    static constexpr UINT kSwitchFlags = SWP_NOZORDER | SWP_FRAMECHANGED;

    HWND Window() const { return static_cast<const T*>(this)->m_hWnd; }

    LRESULT OnShowInitialMessage(UINT, WPARAM, LPARAM, BOOL&)
    {
        OnShowInitial();
        return 0;
    }

    // Not handled: the window's own processing goes on.
    LRESULT OnWindowPosChanged(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        handled = FALSE;
        const HWND window = Window();
        if (!m_pendingState && !m_bFullScreen && !::IsZoomed(window) && !::IsIconic(window))
            ::GetWindowRect(window, &m_rcNormal);
        return 0;
    }

    // Restoring goes back to the remembered rectangle, also when it came from
    // the settings and Windows never saw the window in its restored state.
    LRESULT OnSysCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        const HWND window = Window();
        const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
        if ((wParam & 0xFFF0) != SC_RESTORE || !(style & WS_MAXIMIZE)) {
            handled = FALSE;
            return 0;
        }
        ::SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(style & ~WS_MAXIMIZE));
        ::SetWindowPos(window, nullptr, m_rcNormal.left, m_rcNormal.top, m_rcNormal.right - m_rcNormal.left,
                       m_rcNormal.bottom - m_rcNormal.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return 0;
    }

    void Enter(HWND window)
    {
        m_dwSavedStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
        m_dwSavedExStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
        const DWORD style = m_dwSavedStyle & ~(WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
        if (style != m_dwSavedStyle)
            ::SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(style));
        const DWORD exStyle = m_dwSavedExStyle & ~WS_EX_WINDOWEDGE;
        if (exStyle != m_dwSavedExStyle)
            ::SetWindowLongPtrW(window, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
        ::GetWindowRect(window, &m_rcSaved);
        MONITORINFOEXW monitor;
        RECT rect{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        if (GetMonitorInfoFromRect(m_rcSaved, MONITOR_DEFAULTTONEAREST, monitor))
            rect = monitor.rcMonitor;
        OnWindowRectComing(rect);
        ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       kSwitchFlags);
    }

    void Leave(HWND window)
    {
        ::SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(m_dwSavedStyle));
        ::SetWindowLongPtrW(window, GWL_EXSTYLE, static_cast<LONG_PTR>(m_dwSavedExStyle));
        OnWindowRectComing(m_rcSaved);
        ::SetWindowPos(window, nullptr, m_rcSaved.left, m_rcSaved.top, m_rcSaved.right - m_rcSaved.left,
                       m_rcSaved.bottom - m_rcSaved.top, kSwitchFlags);
    }
};
