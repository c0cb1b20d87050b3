#pragma once

#include <windows.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>

namespace fvt_test {

// Drives modal dialogs of this thread from a thread timer that fires inside
// their message loops: each step waits for a visible dialog with its
// caption and acts on it (an action may open a nested dialog, which later
// steps then drive). When no step could run for 20 s every dialog of the
// thread is ended with IDCANCEL, so a broken dialog fails its test instead
// of hanging it; a slow machine only makes the steps come later.
class CDialogDriver
{
public:
    using Action = std::function<void(HWND dialog)>;
    using Ready = std::function<bool(HWND dialog)>;

    CDialogDriver();
    ~CDialogDriver();
    CDialogDriver(const CDialogDriver&) = delete;
    CDialogDriver& operator=(const CDialogDriver&) = delete;

    void Then(const std::wstring& caption, Action action);
    // The step waits, under the same deadline, until ready also holds for
    // the dialog: a state Wine may reach a little later on a busy machine.
    void Then(const std::wstring& caption, Ready ready, Action action);
    // Every step ran before the deadline.
    bool Finished() const { return m_steps.empty() && !m_timedOut; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Step();
    void Rearm();

    struct CStep
    {
        std::wstring caption;
        Ready ready;
        Action action;
    };
    std::deque<CStep> m_steps;
    UINT_PTR m_timer = 0;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_timedOut = false;
};

// A dialog's control rectangle in its client coordinates.
RECT ChildRect(HWND dialog, int id);

}  // namespace fvt_test
