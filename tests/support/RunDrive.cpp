#include "support/RunDrive.h"

#include "support/MessagePump.h"

#include <shlwapi.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace fvt_test {

namespace {

// Once the first open exists the title names the opened folder, and the
// picture shows it; until then the frame alone is what there is to see.
constexpr std::chrono::seconds kTitleDeadline{10};
// Thumbnails are decoded on worker threads after the listing: the view
// changes until the last one is drawn.
constexpr std::chrono::seconds kViewDeadline{60};
constexpr std::chrono::milliseconds kViewSettleTime{3000};
// An animation that loops shows the same few pictures again and again; so
// does the loading animation of a very slow load, hence the longer time.
constexpr std::chrono::milliseconds kViewRepeatTime{10000};

std::wstring FolderOf(const std::wstring& path)
{
    if (::PathIsDirectoryW(path.c_str()))
        return path;
    std::wstring folder = path;
    ::PathRemoveFileSpecW(folder.data());
    return folder.c_str();
}

// The first open's loading dialog has closed: the view then shows the listed
// pictures. The dialog is owned by the frame, so it is no top-level window:
// any dialog of the process counts.
bool IsLoadingDialogGone(const CViewerProcess& viewer)
{
    return viewer.WaitForDialog({}, std::chrono::milliseconds(0)) == nullptr;
}

// The main view fills most of the frame: its largest visible child.
HWND LargestChild(HWND frame)
{
    struct CSearch
    {
        HWND found = nullptr;
        LONGLONG area = 0;
    } search;
    ::EnumChildWindows(
        frame,
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<CSearch*>(parameter);
            RECT rc{};
            ::GetWindowRect(window, &rc);
            const LONGLONG area = static_cast<LONGLONG>(rc.right - rc.left) * (rc.bottom - rc.top);
            if (::IsWindowVisible(window) && area > s.area) {
                s.found = window;
                s.area = area;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Until its device draws the first time, the view shows its background with
// at most one line of text ("Loading..."), which on a busy machine can stay
// longer than the settle time: no pictures yet. Anything else on it reaches
// beyond such a line.
bool ShowsNoPictures(const CPixels& pixels)
{
    const LONG lineHeight = std::max<LONG>(32, pixels.height / 16);
    LONG top = pixels.height;
    LONG bottom = -1;
    for (LONG y = 0; y < pixels.height; ++y) {
        const auto row = pixels.bits.begin() + static_cast<ptrdiff_t>(y) * pixels.width;
        if (std::any_of(row, row + pixels.width, [&](uint32_t rgb) { return rgb != pixels.bits.front(); })) {
            top = std::min(top, y);
            bottom = y;
        }
    }
    return bottom < top || bottom - top < lineHeight;
}

bool SamePixels(const CPixels& a, const CPixels& b)
{
    return a.width == b.width && a.height == b.height && a.bits == b.bits;
}

size_t Digest(const CPixels& pixels)
{
    const std::string_view bytes(reinterpret_cast<const char*>(pixels.bits.data()),
                                 pixels.bits.size() * sizeof(uint32_t));
    return std::hash<std::string_view>()(bytes) ^ static_cast<size_t>(pixels.width);
}

// Polls screenshots of the view until it shows what the loading dialog hid:
// no dialog over it, more than a line of text, a change since the first picture
// after the dialog closed (until the view draws again, the screen keeps the
// dialog's last pixels there), and then no change for the settle time, or
// no picture it had not shown before for the repeat time. Given what it must
// show, it waits for that alone: a busy machine may leave the view unchanged
// longer than the settle time before the pictures come.
bool WaitForViewToSettle(const CViewerProcess& viewer, HWND view, ULONGLONG& lastChange, const ViewShows& shows)
{
    bool dialogJustClosed = false;
    CPixels dialogGhost;
    CPixels last;
    std::unordered_set<size_t> seen;
    ULONGLONG unchangedSince = 0;
    ULONGLONG nothingNewSince = 0;
    return PollUntil(
        [&] {
            // A viewer that ended has nothing more to show.
            if (viewer.HasEnded())
                return true;
            CPixels now = CaptureClient(view);
            const ULONGLONG tick = ::GetTickCount64();
            if (!IsLoadingDialogGone(viewer)) {
                dialogJustClosed = true;
                return false;
            }
            if (dialogJustClosed) {
                dialogJustClosed = false;
                dialogGhost = std::move(now);
                return false;
            }
            if (ShowsNoPictures(now) || SamePixels(now, dialogGhost)) {
                last = std::move(now);
                unchangedSince = nothingNewSince = tick;
                return false;
            }
            if (seen.insert(Digest(now)).second)
                nothingNewSince = tick;
            if (!SamePixels(now, last))
                unchangedSince = lastChange = tick;
            if (shows)
                return shows(now);
            last = std::move(now);
            return tick - unchangedSince >= static_cast<ULONGLONG>(kViewSettleTime.count()) ||
                   tick - nothingNewSince >= static_cast<ULONGLONG>(kViewRepeatTime.count());
        },
        kViewDeadline);
}

bool TitleNames(HWND frame, const std::wstring& folder)
{
    return ::StrStrIW(WindowText(frame).c_str(), folder.c_str()) != nullptr;
}

std::vector<std::wstring> WindowTexts(const CViewerProcess& viewer)
{
    std::vector<std::wstring> texts;
    for (HWND window : viewer.VisibleWindows())
        texts.push_back(WindowText(window));
    return texts;
}

}  // namespace

CDriveResult DriveViewer(const CViewerStart& start, const std::wstring& picture, const ViewShows& shows)
{
    CDriveResult result;
    CViewerProcess viewer(start);
    const ULONGLONG started = ::GetTickCount64();
    const HWND frame = viewer.WaitForFrame();
    if (!frame) {
        result.otherWindows = WindowTexts(viewer);
        result.exitCode = viewer.WaitForExit(std::chrono::milliseconds(0));
        return result;
    }
    result.frameShown = true;
    if (!start.arguments.empty()) {
        // Watched from the start: the title names the folder only once the
        // loading dialog has closed.
        const HWND view = LargestChild(frame);
        ULONGLONG lastChange = started;
        result.viewSettled = view && WaitForViewToSettle(viewer, view, lastChange, shows) && !viewer.HasEnded();
        result.lastChangeSeconds = static_cast<double>(lastChange - started) / 1000;
        result.peakWorkingSet = viewer.PeakWorkingSet();
        if (viewer.HasEnded()) {
            result.exitCode = viewer.WaitForExit(std::chrono::milliseconds(0));
            return result;
        }
        const std::wstring folder = FolderOf(start.arguments.front());
        result.titleNamesFolder = PollUntil([&] { return TitleNames(frame, folder); }, kTitleDeadline);
    }
    result.title = WindowText(frame);
    // A message box over the frame is in the picture: its caption says so.
    for (HWND dialog : viewer.VisibleDialogs(L""))
        result.otherWindows.push_back(WindowText(dialog));
    ::GetWindowRect(frame, &result.frameRect);
    result.picture = CaptureWindow(frame);
    SavePng(result.picture, picture);
    result.pictureSize = {result.picture.width, result.picture.height};
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    result.exitCode = viewer.WaitForExit();
    if (!result.exitCode)
        result.otherWindows = WindowTexts(viewer);
    return result;
}

}  // namespace fvt_test
