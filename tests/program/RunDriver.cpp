// Runs the viewer where no one can watch it: starts it, waits for its frame,
// saves what the frame shows as a PNG file, closes it as a user would and
// prints the picture's path and the exit code. scripts/run uses it when
// there is no display.
// Usage: fotiva_run_driver PROGRAM PICTURE [FOLDER_OR_FILE]

#include "support/RunDrive.h"

#include <cstdio>
#include <exception>

namespace {

// A crash is a failure wherever it happened.
int ReportExit(DWORD code, int otherwise)
{
    std::wprintf(L"%ls\n", fvt_test::DescribeExit(code).c_str());
    return fvt_test::IsCrashCode(code) ? 1 : otherwise;
}

int Report(const fvt_test::CDriveResult& result, const std::wstring& picture, bool withPath)
{
    for (const std::wstring& text : result.otherWindows)
        std::wprintf(L"window: \"%ls\"\n", text.c_str());
    if (!result.frameShown) {
        std::wprintf(L"no frame showed\n");
        if (result.exitCode)
            ReportExit(*result.exitCode, 1);
        return 1;
    }
    if (withPath) {
        std::wprintf(L"the view last changed %.1f s after the start", result.lastChangeSeconds);
        if (result.peakWorkingSet)
            std::wprintf(L"; peak working set %zu MB", *result.peakWorkingSet >> 20);
        std::wprintf(L"\n");
    }
    if (result.pictureSize.cx == 0 && result.exitCode) {
        std::wprintf(L"the viewer ended before its picture was taken\n");
        return ReportExit(*result.exitCode, 1);
    }
    std::wprintf(L"title: %ls%ls\n", result.title.c_str(),
                 result.titleNamesFolder ? L"" : L" (it does not name the folder)");
    if (withPath && !result.viewSettled)
        std::wprintf(L"the view did not settle on the pictures before the deadline\n");
    std::wprintf(L"picture: %ls (%ld x %ld)\n", picture.c_str(), result.pictureSize.cx, result.pictureSize.cy);
    if (!result.exitCode) {
        std::wprintf(L"the viewer did not end\n");
        return 1;
    }
    return ReportExit(*result.exitCode, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3 || argc > 4) {
        std::fwprintf(stderr, L"usage: fotiva_run_driver PROGRAM PICTURE [FOLDER_OR_FILE]\n");
        return 2;
    }
    fvt_test::CViewerStart start{argv[1], {}, std::nullopt};
    if (argc == 4)
        start.arguments.push_back(argv[3]);
    try {
        return Report(fvt_test::DriveViewer(start, argv[2]), argv[2], argc == 4);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fotiva_run_driver: %s\n", e.what());
        return 2;
    }
}
