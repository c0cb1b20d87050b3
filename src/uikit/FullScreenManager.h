#pragma once

#include "uikit/MonitorInfo.h"

#include <windows.h>

// Switches a frame window T between its normal window and a window without
// caption and sizing border that covers one monitor. The frame supplies the
// initial show and what follows a switch; t_message is the frame's message
// for its initial show.
template <class T, UINT t_message>
class CFullScreenManager
{
public:
    virtual void OnShowInitial() = 0;
    // After every switch, with a null argument.
    virtual void OnFullScreenChanged(void* argument) = 0;

    bool IsFullScreen() const { return m_bFullScreen; }

    // Entering covers the monitor nearest to the window, taskbar included;
    // leaving restores the styles and the rectangle saved on entering.
    void SetFullScreen(bool on)
    {
        if (on == m_bFullScreen)
            return;
        m_bFullScreen = on;
        const HWND window = static_cast<T*>(this)->m_hWnd;
        if (on)
            Enter(window);
        else
            Leave(window);
        OnFullScreenChanged(nullptr);
    }

protected:
    ~CFullScreenManager() = default;

    bool m_bFullScreen = false;
    RECT m_rcSaved{};
    DWORD m_dwSavedStyle = 0;
    DWORD m_dwSavedExStyle = 0;

private:
    static constexpr UINT kSwitchFlags = SWP_NOZORDER | SWP_FRAMECHANGED;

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
        ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       kSwitchFlags);
    }

    void Leave(HWND window)
    {
        ::SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(m_dwSavedStyle));
        ::SetWindowLongPtrW(window, GWL_EXSTYLE, static_cast<LONG_PTR>(m_dwSavedExStyle));
        ::SetWindowPos(window, nullptr, m_rcSaved.left, m_rcSaved.top, m_rcSaved.right - m_rcSaved.left,
                       m_rcSaved.bottom - m_rcSaved.top, kSwitchFlags);
    }
};
