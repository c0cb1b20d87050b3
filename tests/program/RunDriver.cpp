// Runs the viewer where no one can watch it: starts it, waits for its frame,
// saves what the frame shows as a PNG file, closes it as a user would and
// prints the picture's path and the exit code. scripts/run uses it when
// there is no display.
// Usage: fotiva_run_driver PROGRAM PICTURE [FOLDER_OR_FILE]

#include "foundation/Strings.h"
#include "support/RunDrive.h"

#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

namespace {

// Paths and titles go out as UTF-8: the console's code page would turn
// every letter outside it into a question mark or a stray byte.
std::string Utf8(const std::wstring& text)
{
    std::string bytes;
    ToMultiByte(CP_UTF8, 0, text.data(), text.size(), bytes);
    return bytes;
}

// A crash is a failure wherever it happened.
int ReportExit(DWORD code, int otherwise)
{
    std::printf("%s\n", Utf8(fvt_test::DescribeExit(code)).c_str());
    return fvt_test::IsCrashCode(code) ? 1 : otherwise;
}

int Report(const fvt_test::CDriveResult& result, const std::wstring& picture, bool withPath)
{
    for (const std::wstring& text : result.otherWindows)
        std::printf("window: \"%s\"\n", Utf8(text).c_str());
    if (!result.frameShown) {
        std::printf("no frame showed\n");
        if (result.exitCode)
            ReportExit(*result.exitCode, 1);
        return 1;
    }
    if (withPath) {
        std::printf("the view last changed %.1f s after the start", result.lastChangeSeconds);
        if (result.peakWorkingSet)
            std::printf("; peak working set %zu MB", *result.peakWorkingSet >> 20);
        std::printf("\n");
    }
    if (result.pictureSize.cx == 0 && result.exitCode) {
        std::printf("the viewer ended before its picture was taken\n");
        return ReportExit(*result.exitCode, 1);
    }
    std::printf("title: %s%s\n", Utf8(result.title).c_str(),
                result.titleNamesFolder ? "" : " (it does not name the folder)");
    if (withPath && !result.viewSettled)
        std::printf("the view did not settle on the pictures before the deadline\n");
    std::printf("picture: %s (%ld x %ld)\n", Utf8(picture).c_str(), result.pictureSize.cx, result.pictureSize.cy);
    if (!result.exitCode) {
        std::printf("the viewer did not end\n");
        return 1;
    }
    return ReportExit(*result.exitCode, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: fotiva_run_driver PROGRAM PICTURE [FOLDER_OR_FILE]\n");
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
