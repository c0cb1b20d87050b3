/*
 * Works through a queue of dialog steps from a 20 ms thread timer, at most one step a tick. A
 * timer callback gets no object pointer, so g_driver leads OnTimer to the one live driver. Step
 * compares only the front step with the open dialogs, and each action that ran restarts the
 * deadline.
 */
#include "support/DialogDriver.h"

#include "uikit/windows/WindowUtil.h"

namespace fvt_test {

namespace {

CDialogDriver* g_driver = nullptr;

std::vector<HWND> ThreadDialogs()
{
    CWindowCollector collector;
    collector.CollectThreadWindows(::GetCurrentThreadId());
    std::vector<HWND> dialogs;
    for (const HWND window : collector.m_windows) {
        // #32770 is the system's window class for dialogs.
        if (IsWindowClass(window, L"#32770"))
            dialogs.push_back(window);
    }
    return dialogs;
}

}  // namespace

CDialogDriver::CDialogDriver() : m_timer(::SetTimer(nullptr, 0, 20, OnTimer))
{
    g_driver = this;
    Rearm();
}

CDialogDriver::~CDialogDriver()
{
    ::KillTimer(nullptr, m_timer);
    g_driver = nullptr;
}

void CDialogDriver::Then(const std::wstring& caption, Action action)
{
    Then(caption, nullptr, std::move(action));
}

void CDialogDriver::Then(const std::wstring& caption, Ready ready, Action action)
{
    // A step put into an empty queue gets the full 20 s; one queued behind others leaves the
    // running deadline alone.
    if (m_steps.empty())
        Rearm();
    m_steps.push_back({caption, std::move(ready), std::move(action)});
}

void CDialogDriver::Rearm()
{
    m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
}

void CALLBACK CDialogDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_driver)
        g_driver->Step();
}

void CDialogDriver::Step()
{
    const std::vector<HWND> dialogs = ThreadDialogs();
    // Tested before the empty queue, so a dialog still open after the last step is ended too.
    if (std::chrono::steady_clock::now() > m_deadline) {
        m_timedOut = true;
        for (const HWND dialog : dialogs)
            ::EndDialog(dialog, IDCANCEL);
        return;
    }
    if (m_steps.empty())
        return;
    for (const HWND dialog : dialogs) {
        std::wstring caption;
        GetWindowTextString(dialog, caption);
        if (caption != m_steps.front().caption || (m_steps.front().ready && !m_steps.front().ready(dialog)))
            continue;
        // The step leaves the queue before its action runs: the action may open a modal dialog
        // whose message loop fires this timer again, and that nested Step must find the following
        // step in front.
        CStep step = std::move(m_steps.front());
        m_steps.pop_front();
        step.action(dialog);
        Rearm();
        // The action may have closed windows, so the rest of the list is not used any more.
        return;
    }
}

RECT ChildRect(HWND dialog, int id)
{
    RECT rect{};
    ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace fvt_test
