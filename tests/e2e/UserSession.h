#pragma once

#include "PhotoSpots.h"
#include "WindowFaces.h"
#include "support/Screenshot.h"
#include "support/ViewerProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Generous: the first open lists the folder and decodes camera-sized photos
// under Wine.
inline constexpr std::chrono::seconds kDeadline{60};

// The built viewer as a user runs it: started with arguments, watched
// through what the screen shows, its title and its exit code. Every step
// saves what the frame shows as a PNG file in the build folder, named after
// the test and the step.
class CUserSession
{
public:
    explicit CUserSession(std::vector<std::wstring> arguments = {});
    ~CUserSession();
    CUserSession(const CUserSession&) = delete;
    CUserSession& operator=(const CUserSession&) = delete;

    const fvt_test::CViewerProcess& Process() const { return m_viewer; }

    // The frame once it shows; null when it did not before the deadline.
    HWND Frame();
    // The main view: the largest window inside the frame.
    HWND View();
    // The view's client area on the screen.
    RECT ViewRect();
    // A point of the view's client area, as fractions of its width and height.
    POINT ViewPoint(double x, double y);
    // The screen point of a point in a picture of the view.
    POINT ScreenPoint(POINT inView);

    // Puts the frame in front, so that real input reaches it.
    bool BringToFront();
    // Where the frame's thread sends the keys it gets now: the class names
    // of its active and its focus window, for failure messages.
    std::string KeyTarget();
    // Waits until the title is the text.
    bool WaitForTitle(const std::wstring& title, std::chrono::milliseconds deadline = kDeadline);
    // The text of the address bar's path box now; empty without one.
    std::wstring AddressText();
    // Waits until the address bar's path box shows the text.
    bool WaitForAddress(const std::wstring& text, std::chrono::milliseconds deadline = kDeadline);

    // Reads the view's pixels back and saves the frame's picture as the step.
    fvt_test::CPixels Shot(const std::wstring& step);
    // Saves what the screen shows under the window (a dialog) as the step.
    void ShotOf(HWND window, const std::wstring& step);
    // Waits until the screen shows the window drawn, its faces and its
    // text's ink (a window reaches the screen a little after it painted),
    // then saves what the screen shows under it as the step; a failure with
    // what the last picture held at the deadline.
    ::testing::AssertionResult ShotOfDrawn(HWND window, const std::wstring& step, const CWindowFace& face,
                                           double faceShare = kDialogFaceShare);
    // Reads the view back until the check holds or the deadline passes,
    // then saves the last picture as the step; false at the deadline.
    bool WaitForView(const std::wstring& step, const std::function<bool(const fvt_test::CPixels&)>& check,
                     std::chrono::milliseconds deadline = kDeadline);
    // WaitForView on the photo spots of each picture; spots holds the last
    // picture's.
    bool WaitForSpots(const std::wstring& step, std::vector<CPhotoSpot>& spots,
                      const std::function<bool(const std::vector<CPhotoSpot>&)>& check,
                      std::chrono::milliseconds deadline = kDeadline);

    // Closes the frame as its close box does; the exit code, or none when
    // the viewer still ran at the deadline.
    std::optional<DWORD> Close();

    // The ids of the viewer's child processes now.
    std::vector<DWORD> ChildProcesses() const;
    // A visible top-level window of the viewer of the class now, or null.
    HWND WindowOfClass(const std::string& className) const;

private:
    void SayWhereTheViewerIs(const std::wstring& step);
    std::wstring NextShotPath(const std::wstring& step);

    fvt_test::CViewerProcess m_viewer;
    HWND m_frame = nullptr;
    int m_step = 0;
};

// The window's class name ("" for none).
std::string ClassNameOf(HWND window);

// Removes the screenshots an earlier run of the current test saved.
void RemoveOldShots();

// The title the frame shows for an opened folder: "FOLDER - " and the
// program's title.
std::wstring FolderTitle(const std::wstring& folder);
// Whether a process with the file name runs now (any case).
bool IsProcessRunning(const std::wstring& fileName);
// The ids of the processes that the process started and that run now.
std::vector<DWORD> ChildProcessesOf(DWORD parent);

}  // namespace e2e
