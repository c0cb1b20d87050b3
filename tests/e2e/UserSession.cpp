/*
 * Runs the viewer as a separate process, then steers and watches it from a test through Win32
 * calls, screen captures and real key input. The frame handle is found once and reused, while the
 * view and its rectangle are looked up anew at each use, so they follow a resize. Waits for a
 * title, an address or a picture repeat a check until it holds or the deadline passes. Saved
 * pictures get numbered names that begin with the current test's name; RemoveOldShots deletes by
 * that same beginning, so it has to run before a test saves its first picture. The process helpers
 * at the end work on a snapshot of the system's process list.
 */
#include "UserSession.h"
#include "resources/strings/foundation.h"

#include "E2ePaths.h"
#include "UserInput.h"
#include "support/MessagePump.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <cwchar>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace e2e {

namespace {

// The address bar's path box.
constexpr int kAddressPathId = 392;

std::wstring Widen(const char* text)
{
    // Each byte becomes one wide character with no code page conversion, which is right for ASCII
    // names only.
    return {text, text + std::strlen(text)};
}

std::wstring CurrentTestName()
{
    // Needs a running test: googletest has no current test info outside one.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return Widen(test->test_suite_name()) + L"." + Widen(test->name());
}

LONG Area(HWND window)
{
    RECT rect{};
    ::GetClientRect(window, &rect);
    return (rect.right - rect.left) * (rect.bottom - rect.top);
}

template <typename Visit>
void ForEachProcess(Visit visit)
{
    // The list is frozen here; a process that starts during the walk is not visited.
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot list the processes");
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry))
        visit(entry);
    ::CloseHandle(snapshot);
}

}  // namespace

CUserSession::CUserSession(std::vector<std::wstring> arguments)
    : m_viewer({ProgramFile(), std::move(arguments), std::nullopt})
{
}

CUserSession::~CUserSession()
{
    // Whatever the test checked, a viewer that crashed fails it.
    const std::optional<DWORD> code = m_viewer.WaitForExit(std::chrono::milliseconds(0));
    // A viewer that still runs gives no code after the zero wait and is not judged here.
    if (code && fvt_test::IsCrashCode(*code)) {
        const std::wstring text = fvt_test::DescribeExit(*code);
        ADD_FAILURE() << std::string(text.begin(), text.end());
    }
}

HWND CUserSession::Frame()
{
    // Only a found frame is kept. After a failed wait the next call waits for the full deadline
    // again; after a success the handle stays, even once the window is destroyed.
    if (!m_frame)
        m_frame = m_viewer.WaitForFrame(kDeadline);
    return m_frame;
}

HWND CUserSession::View()
{
    struct CSearch
    {
        HWND found = nullptr;
        LONG area = 0;
    } search;
    ::EnumChildWindows(
        Frame(),
        [](HWND window, LPARAM parameter) -> BOOL {
            // With a container of 800 x 600 and a child that fills it, both have 480000: the >=
            // lets the child replace the container, where > would keep the container.
            auto& s = *reinterpret_cast<CSearch*>(parameter);
            // Equal areas: the window inside wins, it is enumerated later.
            if (::IsWindowVisible(window) && Area(window) >= s.area) {
                s.found = window;
                s.area = Area(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

RECT CUserSession::ViewRect()
{
    const HWND view = View();
    // The RECT is mapped as two points, its top-left and bottom-right corners, from client to
    // screen coordinates.
    RECT rect{};
    ::GetClientRect(view, &rect);
    ::MapWindowPoints(view, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT CUserSession::ViewPoint(double x, double y)
{
    const RECT rect = ViewRect();
    // For a view from 100 to 900 across, x = 0.25 gives 100 + 800 * 0.25 = 300. A fraction of 1.0
    // gives 900, one pixel past the last column of the view.
    return {rect.left + static_cast<LONG>((rect.right - rect.left) * x),
            rect.top + static_cast<LONG>((rect.bottom - rect.top) * y)};
}

POINT CUserSession::ScreenPoint(POINT inView)
{
    const RECT rect = ViewRect();
    // Pictures of the view begin at its top-left corner, so a pixel's position in one is also its
    // offset from the rectangle's corner.
    return {rect.left + inView.x, rect.top + inView.y};
}

bool CUserSession::BringToFront()
{
    const HWND frame = Frame();
    if (!frame)
        return false;
    // Asked again until it holds: the focus change of a window that just
    // closed (another program's) may still be on its way through the X
    // server and undo a single request.
    return fvt_test::PollUntil(
        [frame] {
            // Success comes only from seeing the frame in front, never from having asked for it: a
            // request is judged by the next poll.
            if (::GetForegroundWindow() == frame)
                return true;
            ::SetForegroundWindow(frame);
            return false;
        },
        kDeadline);
}

std::string CUserSession::KeyTarget()
{
    const auto className = [](HWND window) {
        char name[64] = "none";
        if (window)
            ::GetClassNameA(window, name, 64);
        return std::string(name);
    };
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the size is set beforehand.
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(Frame(), nullptr), &info))
        return "unknown";
    std::string held;
    // A modifier still held down would turn the next key into another shortcut, so it is named
    // too, as in "; held: Ctrl+Shift". The high bit of the state means the key is down now.
    for (const auto& [key, name] : {std::pair{VK_CONTROL, "Ctrl"}, {VK_SHIFT, "Shift"}, {VK_MENU, "Alt"}}) {
        if (::GetAsyncKeyState(key) & 0x8000)
            held += std::string(held.empty() ? "; held: " : "+") + name;
    }
    return "active " + className(info.hwndActive) + ", focus " + className(info.hwndFocus) +
           (info.hwndFocus && info.hwndFocus == View() ? " (the view)" : "") + held;
}

bool CUserSession::WaitForTitle(const std::wstring& title, std::chrono::milliseconds deadline)
{
    const HWND frame = Frame();
    // Without a frame this fails at once, after Frame() spent its own deadline; the one given here
    // covers only the title.
    return frame && fvt_test::PollUntil([&] { return fvt_test::WindowText(frame) == title; }, deadline);
}

std::wstring CUserSession::AddressText()
{
    struct CSearch
    {
        HWND found = nullptr;
    } search;
    ::EnumChildWindows(
        Frame(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<CSearch*>(data);
            if (::GetDlgCtrlID(window) != kAddressPathId)
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return std::wstring();
    // Another process's control: the message carries the text across.
    wchar_t text[1024] = {};
    // GetWindowText does not fetch the text of a control in another process, hence WM_GETTEXT. The
    // timeout keeps a hung viewer from blocking the test: it then reads as empty, just like a
    // missing box. The count leaves out the terminator, so it is the string's length.
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(search.found, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                               SMTO_ABORTIFHUNG, 5000, &copied))
        return std::wstring();
    return std::wstring(text, copied);
}

bool CUserSession::WaitForAddress(const std::wstring& text, std::chrono::milliseconds deadline)
{
    // AddressText is also empty when there is no box or no answer, so waiting for an empty text
    // does not prove that the box is there.
    return Frame() && fvt_test::PollUntil([&] { return AddressText() == text; }, deadline);
}

fvt_test::CPixels CUserSession::Shot(const std::wstring& step)
{
    // Two separate captures: the file shows the whole frame, the returned pixels show the view a
    // moment later.
    fvt_test::SavePng(fvt_test::CaptureWindow(Frame()), NextShotPath(step));
    return fvt_test::CaptureScreen(ViewRect());
}

void CUserSession::ShotOf(HWND window, const std::wstring& step)
{
    fvt_test::SavePng(fvt_test::CaptureWindow(window), NextShotPath(step));
}

::testing::AssertionResult CUserSession::ShotOfDrawn(HWND window, const std::wstring& step, const CWindowFace& face,
                                                     double faceShare)
{
    // Declared outside the poll so that the picture saved and described below is the very one
    // checked last.
    fvt_test::CPixels pixels;
    const bool drawn = fvt_test::PollUntil(
        [&] {
            pixels = fvt_test::CaptureWindow(window);
            return ShowsFace(pixels, face, faceShare);
        },
        kDeadline);
    fvt_test::SavePng(pixels, NextShotPath(step));
    if (drawn)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen does not show the window " << ClassNameOf(window) << " \""
                                         << std::string(step.begin(), step.end())
                                         << "\" drawn: " << DescribeFace(pixels, face);
}

bool CUserSession::WaitForView(const std::wstring& step, const std::function<bool(const fvt_test::CPixels&)>& check,
                               std::chrono::milliseconds deadline)
{
    const bool held = fvt_test::PollUntil([&] { return check(fvt_test::CaptureScreen(ViewRect())); }, deadline);
    // Saved whether or not the check held. It is a new capture of the whole frame, so it can be
    // slightly later than the view picture that was checked.
    fvt_test::SavePng(fvt_test::CaptureWindow(Frame()), NextShotPath(step));
    if (!held)
        SayWhereTheViewerIs(step);
    return held;
}

bool CUserSession::WaitForSpots(const std::wstring& step, std::vector<CPhotoSpot>& spots,
                                const std::function<bool(const std::vector<CPhotoSpot>&)>& check,
                                std::chrono::milliseconds deadline)
{
    return WaitForView(
        step,
        [&](const fvt_test::CPixels& pixels) {
            spots = FindPhotoSpots(pixels);
            return check(spots);
        },
        deadline);
}

// A view that never showed what was awaited may have no window left: say
// whether the process ended, how, and whether its frame is still there.
void CUserSession::SayWhereTheViewerIs(const std::wstring& step)
{
    const std::optional<DWORD> code = m_viewer.WaitForExit(std::chrono::milliseconds(0));
    // Uses m_frame and not Frame(), which could wait for a new frame. A frame that was never found
    // is reported as gone.
    const std::wstring where = code ? L"the viewer had ended, " + fvt_test::DescribeExit(*code)
                               : ::IsWindow(m_frame) ? L"the viewer runs, its frame is there"
                                                     : L"the viewer runs, its frame is gone";
    std::fprintf(stderr, "after \"%ls\": %ls\n", step.c_str(), where.c_str());
}

// The focus change of a window that closed just before (another program's)
// can come through the X server after the frame came to the front and take
// the foreground from it, and Alt+F4 then goes elsewhere: it is pressed again
// only when the frame, still shown, lost the foreground after the key, never
// for a frame that kept it.
std::optional<DWORD> CUserSession::Close()
{
    // One deadline for all presses, so repeated losses of the foreground cannot go on forever.
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (BringToFront()) {
        PressKey(VK_F4, {VK_MENU});
        bool lost = false;
        fvt_test::PollUntil(
            [&] {
                // A destroyed frame is no longer visible, so a frame that closed as asked does not
                // count as lost.
                lost = ::IsWindowVisible(m_frame) && ::GetForegroundWindow() != m_frame;
                return m_viewer.HasEnded() || lost;
            },
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
        // Goes round again only for a lost foreground with time left. An ended viewer, or one that
        // ignored the key until the deadline, leaves here.
        if (!lost || std::chrono::steady_clock::now() >= deadline)
            break;
    }
    return m_viewer.WaitForExit(std::chrono::milliseconds(0));
}

std::vector<DWORD> CUserSession::ChildProcesses() const
{
    return ChildProcessesOf(m_viewer.Id());
}

HWND CUserSession::WindowOfClass(const std::string& className) const
{
    for (HWND window : m_viewer.VisibleWindows()) {
        if (ClassNameOf(window) == className)
            return window;
    }
    return nullptr;
}

std::wstring CUserSession::NextShotPath(const std::wstring& step)
{
    wchar_t number[8];
    // Step 3 of a test gives "Suite.Name-03-step.png"; the two digits keep the files in step order
    // when sorted by name. The count starts anew with each session.
    std::swprintf(number, 8, L"%02d", ++m_step);
    return ShotPath(CurrentTestName() + L"-" + number + L"-" + step + L".png");
}

std::string ClassNameOf(HWND window)
{
    char name[256] = {};
    if (!window || !::GetClassNameA(window, name, 256))
        return {};
    return name;
}

void RemoveOldShots()
{
    // The closing dash keeps the test "Suite.Open" from deleting the pictures of
    // "Suite.OpenTwice".
    const std::wstring prefix = CurrentTestName() + L"-";
    std::error_code error;
    // With the error code a folder that does not exist yet gives an empty walk instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(ShotPath(L""), error)) {
        if (entry.path().filename().wstring().starts_with(prefix))
            std::filesystem::remove(entry.path(), error);
    }
}

std::wstring FolderTitle(const std::wstring& folder)
{
    // Read from the running test program's own resources, not the viewer's. Were the string not
    // there, the title would end after the dash.
    wchar_t title[256] = {};
    ::LoadStringW(::GetModuleHandleW(nullptr), IDS_PROGRAM_TITLE, title, 256);
    return folder + L" - " + title;
}

bool IsProcessRunning(const std::wstring& fileName)
{
    bool found = false;
    ForEachProcess([&](const PROCESSENTRY32W& entry) {
        // The walk cannot stop early, so a match is carried on to its end. The entry holds a bare
        // file name, so a full path would not match.
        found = found || ::lstrcmpiW(entry.szExeFile, fileName.c_str()) == 0;
    });
    return found;
}

std::vector<DWORD> ChildProcessesOf(DWORD parent)
{
    std::vector<DWORD> children;
    ForEachProcess([&](const PROCESSENTRY32W& entry) {
        // Finds direct children only: a grandchild carries the id of the process between.
        if (entry.th32ParentProcessID == parent)
            children.push_back(entry.th32ProcessID);
    });
    return children;
}

}  // namespace e2e
