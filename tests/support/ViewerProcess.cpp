/*
 * Starts the viewer as a separate process and watches it from outside through its process handle
 * and its windows. The process id from the start picks the viewer's windows out of all those on
 * the desktop, and small predicates then tell frames from dialogs. The waits for a window poll
 * these predicates and give up early once the process has ended. The free functions read texts,
 * press buttons and save pictures for callers that already hold a window or its pixels.
 */
#include "support/ViewerProcess.h"

#include "support/MessagePump.h"
#include "support/PngWriter.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace fvt_test {

namespace {

// The exit code given to a viewer that the destructor has to end.
constexpr DWORD kEndedExitCode = 3;
constexpr DWORD kEndWaitMs = 10000;

std::wstring ClassName(HWND window)
{
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

bool IsShownTopLevel(HWND window)
{
    return ::IsWindowVisible(window) && !::GetWindow(window, GW_OWNER) && !::GetParent(window);
}

// The unused text parameter gives this the signature that WaitForWindow expects, shared with
// IsDialogWithCaption.
bool IsFrame(HWND window, const std::wstring&)
{
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    return IsShownTopLevel(window) && (style & WS_SYSMENU) && ClassName(window).starts_with(L"ATL:");
}

// Dialogs are owned by the frame once it exists, so they need not be top-level.
bool IsDialogWithCaption(HWND window, const std::wstring& caption)
{
    return ::IsWindowVisible(window) && ClassName(window) == L"#32770" &&
           (caption.empty() || WindowText(window) == caption);
}

// EnumWindows also reports hidden and owned windows, so each caller filters the result. The
// callback can't capture, hence the search state travels through its LPARAM.
std::vector<HWND> WindowsOf(DWORD processId)
{
    struct CSearch
    {
        DWORD processId;
        std::vector<HWND> found;
    } search{processId, {}};
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<CSearch*>(parameter);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s.processId)
                s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

CViewerProcess::CViewerProcess(const CViewerStart& start)
{
    // The program goes first on the command line because the started process takes its first
    // argument as its own name.
    std::wstring commandLine = QuoteArgument(start.program);
    for (const std::wstring& argument : start.arguments)
        commandLine += L" " + QuoteArgument(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (start.showCommand) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = *start.showCommand;
    }
    PROCESS_INFORMATION info{};
    // CreateProcessW may write to the command line, so it gets the string's own mutable buffer.
    if (!::CreateProcessW(start.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info))
        throw std::runtime_error("cannot start the viewer: error " + std::to_string(::GetLastError()));
    ::CloseHandle(info.hThread);
    // The handle stays open until the destructor, so the exit code can still be read after the
    // process has ended. Only the thread's handle is closed at once.
    m_process = info.hProcess;
    m_id = info.dwProcessId;
}

CViewerProcess::~CViewerProcess()
{
    // A wait of zero just asks whether the process still runs. TerminateProcess returns before the
    // process is gone, so a second wait, of at most ten seconds, follows it.
    if (::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(m_process, kEndedExitCode);
        ::WaitForSingleObject(m_process, kEndWaitMs);
    }
    ::CloseHandle(m_process);
}

HWND CViewerProcess::WaitForFrame(std::chrono::milliseconds deadline) const
{
    return WaitForWindow(&IsFrame, {}, deadline);
}

HWND CViewerProcess::WaitForDialog(const std::wstring& caption, std::chrono::milliseconds deadline) const
{
    return WaitForWindow(&IsDialogWithCaption, caption, deadline);
}

std::vector<HWND> CViewerProcess::VisibleWindows() const
{
    std::vector<HWND> windows = WindowsOf(m_id);
    std::erase_if(windows, [](HWND window) { return !IsShownTopLevel(window); });
    return windows;
}

std::vector<HWND> CViewerProcess::VisibleDialogs(const std::wstring& caption) const
{
    std::vector<HWND> windows = WindowsOf(m_id);
    std::erase_if(windows, [&](HWND window) { return !IsDialogWithCaption(window, caption); });
    return windows;
}

// Lists the windows anew on each poll, since the one looked for may not exist yet. The first match
// wins, in the order EnumWindows gives.
HWND CViewerProcess::WaitForWindow(bool (*match)(HWND window, const std::wstring& text), const std::wstring& text,
                                   std::chrono::milliseconds deadline) const
{
    HWND found = nullptr;
    PollUntil(
        [&] {
            for (HWND window : WindowsOf(m_id)) {
                if (match(window, text)) {
                    found = window;
                    return true;
                }
            }
            // An ended process can show no more windows, so this stops the poll with found still
            // null instead of using up the deadline.
            return ::WaitForSingleObject(m_process, 0) != WAIT_TIMEOUT;
        },
        deadline);
    return found;
}

std::optional<DWORD> CViewerProcess::WaitForExit(std::chrono::milliseconds deadline) const
{
    // A timeout and a failed wait both give none; the code is read only once the process has
    // really ended, as a running one would report STILL_ACTIVE.
    if (::WaitForSingleObject(m_process, static_cast<DWORD>(deadline.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(m_process, &code);
    return code;
}

bool CViewerProcess::HasEnded() const
{
    return ::WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0;
}

std::optional<SIZE_T> CViewerProcess::PeakWorkingSet() const
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!::GetProcessMemoryInfo(m_process, &counters, sizeof(counters)) || counters.PeakWorkingSetSize == 0)
        return std::nullopt;
    return counters.PeakWorkingSetSize;
}

// Both top bits must be set: 0xC0000005 masks to 0xC0000000 and counts, while 3 masks to 0 and
// does not.
bool IsCrashCode(DWORD code)
{
    // Exception codes carry the error severity in their top two bits; a
    // program's own exit codes are small.
    return (code & 0xC0000000) == 0xC0000000;
}

std::wstring DescribeExit(DWORD code)
{
    // The longer text, with its eight hex digits, takes 40 characters and so fits with its
    // terminator.
    wchar_t text[64] = {};
    if (IsCrashCode(code))
        std::swprintf(text, std::size(text), L"the viewer crashed: exception 0x%08lX", code);
    else
        std::swprintf(text, std::size(text), L"exit code: %lu", code);
    return text;
}

std::wstring WindowText(HWND window)
{
    // One more character leaves room for the terminator; the resize to the copied count then drops
    // it, and a window without text ends up empty.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Asks for the length first and then the text, each with its own time limit, so a hung viewer can
// delay the caller but not block it for good.
std::wstring ControlText(HWND control)
{
    // A window answers at once unless its thread hangs.
    constexpr UINT kAnswerMs = 5000;
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &length))
        return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    // The size passed to WM_GETTEXT counts the terminator, while the length answered before does
    // not.
    if (!::SendMessageTimeoutW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                               SMTO_ABORTIFHUNG, kAnswerMs, &copied))
        return {};
    // The text may change between the two messages, so the result is cut to the smaller of the two
    // counts.
    text.resize(std::min<size_t>(copied, static_cast<size_t>(length)));
    return text;
}

// Posts the message instead of sending it, so the caller goes on at once even when the button's
// handler opens a modal dialog.
void ClickDialogButton(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void SavePng(const CPixels& pixels, const std::wstring& path)
{
    CPngFrame frame;
    frame.width = pixels.width;
    frame.height = pixels.height;
    frame.pixels.reserve(pixels.bits.size());
    // Sets the alpha byte to opaque: 0x208060 becomes 0xFF208060.
    for (const uint32_t rgb : pixels.bits)
        frame.pixels.push_back(0xFF000000 | rgb);
    const std::string bytes = WritePng({frame});
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot write the picture");
    DWORD written = 0;
    const BOOL wrote = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    // A write that stops short also counts as a failure, so a cut-off picture is not taken for a
    // whole one.
    if (!wrote || written != bytes.size())
        throw std::runtime_error("cannot write the picture");
}

// Blanks separate arguments, so an unquoted path such as my pictures would arrive as two.
std::wstring QuoteArgument(const std::wstring& argument)
{
    if (argument.find_first_of(L" \t") == std::wstring::npos)
        return argument;
    return L"\"" + argument + L"\"";
}

}  // namespace fvt_test
