#pragma once

#include "support/Screenshot.h"
#include "support/ViewerProcess.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fvt_test {

// What one drive of the viewer saw.
struct CDriveResult
{
    bool frameShown = false;
    bool titleNamesFolder = false;
    std::wstring title;
    RECT frameRect{};
    // With a path: the view showed more than one colour and then stayed the
    // same for a while before the deadline.
    bool viewSettled = false;
    // Seconds from the start to the view's last change before it settled,
    // and the viewer's peak working set by then (none when not told).
    double lastChangeSeconds = 0;
    std::optional<SIZE_T> peakWorkingSet;
    SIZE pictureSize{};
    // What was saved.
    CPixels picture;
    // A crash gives the exception's code (IsCrashCode).
    std::optional<DWORD> exitCode;
    // The captions of the dialogs shown when the frame's picture was taken;
    // the texts of all visible windows when no frame showed or the viewer did
    // not end.
    std::vector<std::wstring> otherWindows;
};

// What a caller knows the view must come to show; the view then counts as
// settled once it shows it, whatever the clock says.
using ViewShows = std::function<bool(const CPixels& view)>;

// Starts the viewer, waits for its frame (and, with a path, a while for the
// title to name the folder and for the view to settle on the pictures, or
// to show what `shows` asks for), saves what the frame shows as a PNG file,
// closes it with WM_CLOSE and waits for the exit.
CDriveResult DriveViewer(const CViewerStart& start, const std::wstring& picture, const ViewShows& shows = nullptr);

}  // namespace fvt_test
