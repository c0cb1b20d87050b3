#pragma once

#include "atl/AtlMsgMap.h"

#include <windows.h>

// Membership of the window class T in the system's clipboard viewer chain,
// mixed into T. Each change of the clipboard calls T::OnClipboardChanged()
// after the chain has been told. Joining calls it at once too: the system
// tells a new viewer about the present content. T chains this map after its
// own; WM_DESTROY leaves the chain and goes on unhandled.
template <class T>
class CClipboardWatcherImpl
{
public:
    BEGIN_MSG_MAP(CClipboardWatcherImpl)
        MESSAGE_HANDLER(WM_DRAWCLIPBOARD, OnDrawClipboard)
        MESSAGE_HANDLER(WM_CHANGECBCHAIN, OnChangeCBChain)
        MESSAGE_HANDLER(WM_DESTROY, OnWatcherWindowDestroy)
    END_MSG_MAP()

    // Joins the chain afresh (leaving it first). 0, or the error of
    // SetClipboardViewer, in which case the window is not in the chain.
    DWORD StartWatching()
    {
        StopWatching();
        const HWND window = static_cast<T*>(this)->m_hWnd;
        // An empty chain gives no next window and no error; a stale error must not count.
        ::SetLastError(ERROR_SUCCESS);
        const HWND next = ::SetClipboardViewer(window);
        const DWORD error = next ? ERROR_SUCCESS : ::GetLastError();
        if (error != ERROR_SUCCESS)
            return error;
        m_hWndNext = next;
        m_hWndViewer = window;
        return ERROR_SUCCESS;
    }

    void StopWatching()
    {
        if (!m_hWndViewer)
            return;
        ::ChangeClipboardChain(m_hWndViewer, m_hWndNext);
        m_hWndViewer = nullptr;
        m_hWndNext = nullptr;
    }

    bool IsWatching() const { return m_hWndViewer != nullptr; }

    // T's reaction to a clipboard change; T declares its own.
    void OnClipboardChanged() {}

protected:
    LRESULT OnDrawClipboard(UINT, WPARAM, LPARAM, BOOL&)
    {
        if (m_hWndNext)
            ::SendMessageW(m_hWndNext, WM_DRAWCLIPBOARD, 0, 0);
        static_cast<T*>(this)->OnClipboardChanged();
        return 0;
    }

    LRESULT OnChangeCBChain(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        const auto leaving = reinterpret_cast<HWND>(wParam);
        if (leaving == m_hWndNext)
            m_hWndNext = reinterpret_cast<HWND>(lParam);
        else if (m_hWndNext)
            ::SendMessageW(m_hWndNext, WM_CHANGECBCHAIN, wParam, lParam);
        return 0;
    }

    LRESULT OnWatcherWindowDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        StopWatching();
        handled = FALSE;
        return 0;
    }

private:
    HWND m_hWndViewer = nullptr;  // T's window while it is in the chain
    HWND m_hWndNext = nullptr;  // the viewer after it; null when it is last
};
