#pragma once

#include "support/Screenshot.h"

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace fvt_test {

// How the viewer is started: its program file, the arguments after its
// path, and the show command its start-up information gives (none when
// empty).
struct CViewerStart
{
    std::wstring program;
    std::vector<std::wstring> arguments;
    std::optional<WORD> showCommand;
};

// The viewer as a process of its own in the same Wine prefix, for the run
// driver and the tests of the program file. The waits poll with a deadline;
// a process still running when the object goes is ended.
class CViewerProcess
{
public:
    static constexpr std::chrono::seconds kDeadline{60};

    // Throws std::runtime_error when the program cannot be started.
    explicit CViewerProcess(const CViewerStart& start);
    ~CViewerProcess();
    CViewerProcess(const CViewerProcess&) = delete;
    CViewerProcess& operator=(const CViewerProcess&) = delete;

    // The frame: a visible top-level window of the process with a system
    // menu and a class of the window layer ("ATL:..."); null when none
    // showed before the deadline or the process ended first.
    HWND WaitForFrame(std::chrono::milliseconds deadline = kDeadline) const;
    // A visible dialog of the process with the caption (any when it is
    // empty); null as above.
    HWND WaitForDialog(const std::wstring& caption, std::chrono::milliseconds deadline = kDeadline) const;
    // Every visible top-level window of the process now.
    std::vector<HWND> VisibleWindows() const;
    // Every visible dialog of the process with the caption now.
    std::vector<HWND> VisibleDialogs(const std::wstring& caption) const;

    // The exit code, or none when the process still ran at the deadline.
    std::optional<DWORD> WaitForExit(std::chrono::milliseconds deadline = kDeadline) const;
    bool HasEnded() const;
    // The largest working set the process has had so far (under Wine its
    // private bytes leave out large blocks); none when the system does not
    // tell.
    std::optional<SIZE_T> PeakWorkingSet() const;

    DWORD Id() const { return m_id; }

private:
    HWND WaitForWindow(bool (*match)(HWND window, const std::wstring& text), const std::wstring& text,
                       std::chrono::milliseconds deadline) const;

    HANDLE m_process = nullptr;
    DWORD m_id = 0;
};

// Whether an exit code is that of an exception that ended the process (a
// crash: an access violation is 0xC0000005) rather than one it returned.
bool IsCrashCode(DWORD code);

// "exit code: N", or for a crash "the viewer crashed: exception 0xC0000005".
std::wstring DescribeExit(DWORD code);

// The window's text.
std::wstring WindowText(HWND window);
// The text of a control of another process. WindowText gives only the
// caption the system keeps for a window, which an edit box leaves empty:
// its text is asked for with WM_GETTEXT. Empty when the control does not
// answer.
std::wstring ControlText(HWND control);

// Presses a dialog's button as a user would: BN_CLICKED from the button.
void ClickDialogButton(HWND dialog, int id);

// Saves screen pixels as a PNG file.
void SavePng(const CPixels& pixels, const std::wstring& path);

// The argument quoted for a command line when it holds a space or a tab.
std::wstring QuoteArgument(const std::wstring& argument);

}  // namespace fvt_test
