/*
 * Starts the real program as a separate process and works it from outside: waits for its dialogs
 * and frame, presses buttons, closes the window, and judges it by exit code, by the files in the
 * data folder and by pictures of its window. Every test begins with an empty data folder, and
 * those that need earlier files make them by a first run or write them directly. The later tests
 * go through the run driver, which starts the viewer, takes a picture and reports what it saw.
 */
#include "ProgramTestFolders.h"
#include "app/AppTestSupport.h"
#include "support/PngWriter.h"
#include "support/RunDrive.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/ViewerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace fvt_program_test;
using fvt_test::CViewerProcess;
using fvt_test::CViewerStart;

constexpr wchar_t kErrorCaption[] = L"Error";
constexpr wchar_t kQueryCaption[] = L"Query";

std::wstring ProgramFilePath()
{
    return WindowsPathOf(FOTIVA_PROGRAM_FILE);
}

// Leaves the show command unset; a test that needs one sets it on the returned value.
CViewerStart Start(std::vector<std::wstring> arguments = {})
{
    return {ProgramFilePath(), std::move(arguments), std::nullopt};
}

// The real program file, started from an empty data folder; whatever a test
// leaves there is removed after it.
class ProgramFile : public ::testing::Test
{
protected:
    // The program file holds the same resources as this one.
    void SetUp() override
    {
        ASSERT_GLOBAL_TEXTS();
        EmptyDataFolder();
    }
    void TearDown() override { EmptyDataFolder(); }

    // Presses the button of the dialog with the caption (any when empty).
    static void Answer(const CViewerProcess& viewer, const std::wstring& caption, int button)
    {
        // Waits until the dialog is there, so callers need no wait of their own. A failed ASSERT
        // leaves only this helper, and the calling test carries on with its next step.
        const HWND dialog = viewer.WaitForDialog(caption);
        ASSERT_NE(nullptr, dialog) << "no dialog \"" << std::string(caption.begin(), caption.end()) << "\"";
        fvt_test::ClickDialogButton(dialog, button);
    }

    // Waits for the frame, closes it as a user would and expects the exit
    // code of a normal close.
    static void CloseFrame(const CViewerProcess& viewer)
    {
        const HWND frame = viewer.WaitForFrame();
        ASSERT_NE(nullptr, frame) << "no frame showed";
        // A frame can exist without being shown, so finding it is not enough. The test with the
        // hidden show command rests on this check.
        EXPECT_TRUE(::IsWindowVisible(frame));
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        // The tests tell two endings apart: 1 after the frame was closed, 0 when the program gave
        // up before showing one. Waiting here also means the process is gone before a caller looks
        // at its files.
        EXPECT_EQ(1u, viewer.WaitForExit());
    }

    static bool DataFolderHasFiles()
    {
        // With the error code, a folder that does not exist gives an empty range instead of an
        // exception, so it counts as having no files. Empty subfolders do not count either.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder(), ignored)) {
            if (entry.is_regular_file())
                return true;
        }
        return false;
    }
};

TEST_F(ProgramFile, ShowsItsFrameAndSavesTheThreeFilesWhenClosed)
{
    const CViewerProcess viewer(Start());
    const HWND frame = viewer.WaitForFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_NE(std::wstring::npos, fvt_test::WindowText(frame).find(L"Fotiva"));
    CloseFrame(viewer);
    EXPECT_TRUE(FileExists(SettingFilePath()));
    EXPECT_TRUE(FileExists(FolderCachePath()));
    EXPECT_TRUE(FileExists(DatabaseFilePath()));
}

TEST_F(ProgramFile, TwoPathsAreRefusedBeforeAnyWindowAndNothingIsWritten)
{
    const CViewerProcess viewer(Start({L"C:\\one", L"C:\\two"}));
    ASSERT_NE(nullptr, viewer.WaitForDialog(kErrorCaption));
    // With no waiting time this asks only whether a frame exists now, while the dialog is still
    // open. The dialog has to be awaited first, or the answer would merely mean that the program
    // had not got that far.
    EXPECT_EQ(nullptr, viewer.WaitForFrame(std::chrono::milliseconds(0)));
    Answer(viewer, kErrorCaption, IDOK);
    EXPECT_EQ(0u, viewer.WaitForExit());
    EXPECT_FALSE(DataFolderHasFiles());
}

TEST_F(ProgramFile, ShowsTheStartTimeBeforeTheFrame)
{
    const CViewerProcess viewer(Start({L"/ShowStartTime"}));
    // An empty caption accepts any dialog, so the test does not depend on this one's title.
    ASSERT_NE(nullptr, viewer.WaitForDialog({}));
    EXPECT_EQ(nullptr, viewer.WaitForFrame(std::chrono::milliseconds(0)));
    Answer(viewer, {}, IDOK);
    CloseFrame(viewer);
}

TEST_F(ProgramFile, ANewerSettingsFileDeclinedEndsWithZeroAndStaysAsItWas)
{
    // A complete first run, so that the file changed below is one the program wrote itself.
    CloseFrame(CViewerProcess(Start()));
    std::string newer = ReadBytes(SettingFilePath());
    const std::string version = "1.0.8.0";
    const size_t at = newer.find(version);
    ASSERT_NE(std::string::npos, at) << "the file does not name its version";
    // Old and new version have the same length, seven characters, so nothing else in the file
    // moves.
    newer.replace(at, version.size(), "1.0.9.0");
    WriteBytes(SettingFilePath(), newer);

    const CViewerProcess viewer(Start());
    Answer(viewer, kQueryCaption, IDCANCEL);
    EXPECT_EQ(0u, viewer.WaitForExit());
    // Compared byte for byte: declining must not even rewrite the file.
    EXPECT_EQ(newer, ReadBytes(SettingFilePath()));
}

TEST_F(ProgramFile, AHiddenShowCommandDoesNotHideTheFrame)
{
    CViewerStart start = Start();
    // A launcher can pass SW_HIDE to the process it starts; CloseFrame then expects a visible
    // frame all the same.
    start.showCommand = SW_HIDE;
    CloseFrame(CViewerProcess(start));
}

TEST_F(ProgramFile, WithoutTheSevenZipLibraryReportsItAndStillShowsTheFrame)
{
    // The program is copied here alone, so the library is not beside it. The folder is declared
    // before the viewer and so is removed only after the viewer object is gone.
    const fvt_test::CTempDir folder;
    const std::wstring copy = folder / L"Fotiva64.exe";
    ASSERT_TRUE(::CopyFileW(ProgramFilePath().c_str(), copy.c_str(), FALSE));
    const CViewerProcess viewer({copy, {}, std::nullopt});
    Answer(viewer, kErrorCaption, IDOK);
    CloseFrame(viewer);
}

// The user chose to go on with an empty database; quitting must not replace
// the records the damaged file may still hold.
TEST_F(ProgramFile, ADamagedDatabaseContinuedPastIsKeptWhenTheProgramQuits)
{
    const std::string damaged = "not a database of ours";
    WriteBytes(DatabaseFilePath(), damaged);
    const CViewerProcess viewer(Start());
    Answer(viewer, kQueryCaption, IDOK);
    CloseFrame(viewer);
    // Two outcomes are accepted: the damaged bytes moved aside to this name, or left in the
    // original file. What counts is that they still exist unchanged.
    const std::wstring kept = DatabaseFilePath() + L".kept";
    EXPECT_EQ(damaged, ReadBytes(FileExists(kept) ? kept : DatabaseFilePath()));
}

TEST_F(ProgramFile, TheRunDriverSavesAPictureOfTheFramesSize)
{
    const fvt_test::CTempDir folder;
    const std::wstring picture = folder / L"frame.png";
    const fvt_test::CDriveResult result = fvt_test::DriveViewer(Start(), picture);
    ASSERT_TRUE(result.frameShown);
    EXPECT_EQ(1u, result.exitCode);
    const std::string png = ReadBytes(picture);
    // A PNG opens with 8 signature bytes, then the length and the type of its first chunk, 4 bytes
    // each. The width is therefore at 16 and the height at 20, and both need 24 bytes.
    ASSERT_GE(png.size(), 24u);
    // PNG numbers are big-endian: 00 00 05 00 is 1280. The cast to unsigned char comes first,
    // because a byte of 0x80 or more would otherwise be sign-extended and spoil the higher bits.
    const auto u32At = [&png](size_t at) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(png[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(png[at + 3]));
    };
    EXPECT_EQ(static_cast<uint32_t>(result.frameRect.right - result.frameRect.left), u32At(16));
    EXPECT_EQ(static_cast<uint32_t>(result.frameRect.bottom - result.frameRect.top), u32At(20));
}

// Pixels within a step or two of the colour in each channel: the view's
// filtering may round a flat picture's edge, never its middle.
size_t CountPixelsNear(const fvt_test::CPixels& pixels, uint32_t rgb)
{
    const auto within = [rgb](uint32_t px) {
        // Only the three colour channels are compared; the top byte is ignored. With a tolerance
        // of 2, a channel of 0xD0 accepts 0xCE to 0xD2.
        for (const int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((px >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) > 2)
                return false;
        }
        return true;
    };
    return static_cast<size_t>(std::count_if(pixels.bits.begin(), pixels.bits.end(), within));
}

// What scripts/run shows: the driver's picture, taken from the screen like
// any screenshot, holds the folder's pictures as the view drew them.
TEST_F(ProgramFile, TheRunDriversPictureShowsTheFoldersPicturesInTheView)
{
    const fvt_test::CTempDir folder;
    // The colours lie more than the tolerance apart, so no pixel can count for two of them. They
    // are kept without alpha, and the loop below adds 0xFF to make the pictures opaque.
    const std::vector<uint32_t> colours = {0xD03030, 0x30A040, 0x2050D0};
    for (size_t i = 0; i < colours.size(); ++i) {
        const fvt_test::CPngFrame flat = fvt_test::SolidFrame(320, 240, 0xFF000000 | colours[i]);
        folder.WriteFile(std::to_wstring(i + 1) + L".png", fvt_test::WritePng({flat}));
    }
    const fvt_test::CTempDir output;

    // A thumbnail's middle alone is some thousand pixels.
    constexpr size_t kThumbnailPixels = 400;
    // Handed to the driver as its condition on the view: true once every colour has more than 400
    // pixels, so one missing picture is enough to hold it back.
    const auto showsEach = [&](const fvt_test::CPixels& view) {
        return std::all_of(colours.begin(), colours.end(),
                           [&](uint32_t colour) { return CountPixelsNear(view, colour) > kThumbnailPixels; });
    };
    const fvt_test::CDriveResult result =
        fvt_test::DriveViewer(Start({folder.Path().wstring()}), output / L"frame.png", showsEach);

    ASSERT_TRUE(result.frameShown);
    EXPECT_TRUE(result.titleNamesFolder) << std::string(result.title.begin(), result.title.end());
    EXPECT_TRUE(result.viewSettled);
    EXPECT_EQ(1u, result.exitCode);
    // Counted again on the picture the driver returned, one colour at a time, so that a failure
    // names the colour that is missing.
    for (const uint32_t colour : colours) {
        const std::wstring name = fvt_test::ColorText(colour);
        EXPECT_GT(CountPixelsNear(result.picture, colour), kThumbnailPixels) << std::string(name.begin(), name.end());
    }
}

}  // namespace
