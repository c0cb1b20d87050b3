#pragma once

#include <windows.h>

#include <optional>

// Runs a popup window of T modally in a message loop of its own: the owner is
// disabled while it runs, and every key press of the thread goes to
// T::OnKeyDown instead of to its window, so that no key (Escape, Alt+F4, F10)
// acts on a window. T creates its window in CreateModalWindow(owner) and ends
// the run with EndModal.
//
// The loop ends on its own flag, never by consuming a quit message: a quit
// posted by anyone else ends the run as a cancel and is posted again for the
// loops outside, and a failing GetMessageW cancels instead of spinning.
template <class T>
class CDoModalImpl
{
public:
    // T's result (IDCANCEL unless T ended with another), or 0 when the window
    // cannot be created.
    INT_PTR DoModal(HWND owner)
    {
        T* self = static_cast<T*>(this);
        m_result = IDCANCEL;
        m_running = false;
        if (!self->CreateModalWindow(owner))
            return 0;
        m_running = true;
        ::EnableWindow(owner, FALSE);
        self->ShowWindow(SW_SHOW);
        const std::optional<WPARAM> quit = RunLoop();
        m_running = false;
        ::EnableWindow(owner, TRUE);
        if (::IsWindow(self->m_hWnd))
            self->DestroyWindow();
        if (quit)
            ::PostQuitMessage(static_cast<int>(*quit));
        return m_result;
    }

    // Ends the run with the result; the loop wakes for it at once.
    void EndModal(INT_PTR result)
    {
        m_result = result;
        if (!m_running)
            return;
        m_running = false;
        ::PostMessageW(static_cast<T*>(this)->m_hWnd, WM_NULL, 0, 0);
    }

    bool IsRunning() const { return m_running; }

    INT_PTR m_result = IDCANCEL;

private:
    // The exit code of a quit message that ended the run.
    std::optional<WPARAM> RunLoop()
    {
        T* self = static_cast<T*>(this);
        MSG msg{};
        while (m_running) {
            const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) {
                EndModal(IDCANCEL);
                return msg.wParam;
            }
            if (got == -1) {
                EndModal(IDCANCEL);
                break;
            }
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                self->OnKeyDown(static_cast<UINT>(msg.wParam));
                continue;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        return std::nullopt;
    }

    bool m_running = false;
};
