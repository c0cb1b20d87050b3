#include "support/RunDrive.h"

#include "support/MessagePump.h"

#include <shlwapi.h>

#include <chrono>

namespace fvt_test {

namespace {

// Once the first open exists the title names the opened folder, and the
// picture shows it; until then the frame alone is what there is to see.
constexpr std::chrono::seconds kTitleDeadline{10};

std::wstring FolderOf(const std::wstring& path)
{
    if (::PathIsDirectoryW(path.c_str()))
        return path;
    std::wstring folder = path;
    ::PathRemoveFileSpecW(folder.data());
    return folder.c_str();
}

// The first open's loading dialog, a dialog the frame owns, has closed: the
// view then shows the listed pictures.
bool IsLoadingDialogGone(const CViewerProcess& viewer, HWND frame)
{
    for (HWND window : viewer.VisibleWindows()) {
        wchar_t name[16] = {};
        ::GetClassNameW(window, name, 16);
        if (::GetWindow(window, GW_OWNER) == frame && std::wstring(name) == L"#32770")
            return false;
    }
    return true;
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

CDriveResult DriveViewer(const CViewerStart& start, const std::wstring& picture)
{
    CDriveResult result;
    CViewerProcess viewer(start);
    const HWND frame = viewer.WaitForFrame();
    if (!frame) {
        result.otherWindows = WindowTexts(viewer);
        result.exitCode = viewer.WaitForExit(std::chrono::milliseconds(0));
        return result;
    }
    result.frameShown = true;
    if (!start.arguments.empty()) {
        const std::wstring folder = FolderOf(start.arguments.front());
        result.titleNamesFolder = PollUntil([&] { return TitleNames(frame, folder); }, kTitleDeadline);
        PollUntil([&] { return IsLoadingDialogGone(viewer, frame); }, kTitleDeadline);
    }
    result.title = WindowText(frame);
    ::GetWindowRect(frame, &result.frameRect);
    result.pictureSize = SaveWindowPng(frame, picture);
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    result.exitCode = viewer.WaitForExit();
    if (!result.exitCode)
        result.otherWindows = WindowTexts(viewer);
    return result;
}

}  // namespace fvt_test
