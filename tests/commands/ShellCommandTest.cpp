/*
 * Checks the commands that hand a file, folder or program to the shell, and the one that sets the
 * wallpaper. The fixture replaces the process-wide shell-execute function with a recorder, so a
 * command's effect is read from m_started as pairs of file and parameters in call order. Each test
 * prepares a selection, the tree or a setting, sends a command id and compares the starts,
 * questions and errors. The wallpaper test bypasses the recorder and reads the system setting
 * itself.
 */
#include "FileCommandBed.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"
#include "resources/strings/foundation.h"

#include "commands/table/CommandTable.h"
#include "foundation/AppInfo.h"
#include "foundation/Exception.h"
#include "foundation/ShellExecute.h"
#include "settings/Setting.h"
#include "view/MainView.h"

#include <filesystem>
#include <utility>

namespace {

using commands_test::FileCommandTest;
namespace fs = std::filesystem;

using Started = std::vector<std::pair<std::wstring, std::wstring>>;

// Wine would start its explorer or browser: the shell's starts are recorded
// instead.
class ShellCommandTest : public FileCommandTest
{
protected:
    ShellCommandTest() : FileCommandTest(3) {}

    void SetUp() override
    {
        FileCommandTest::SetUp();
        // The recorder captures this, so it must not stay installed once the fixture is destroyed;
        // TearDown takes it out.
        m_previous = SetShellExecuteFunction([this](const std::wstring& file, const std::wstring& parameters) {
            m_started.emplace_back(file, parameters);
        });
    }
    // m_previous is taken once, in SetUp, so a test may install a function of its own and the one
    // from before the fixture still comes back.
    void TearDown() override { SetShellExecuteFunction(m_previous); }

    ShellExecuteFunction m_previous;
    Started m_started;
};

TEST_F(ShellCommandTest, OpeningSeveralFilesAsksFirst)
{
    m_bed.View().SetFocusIndex(-1);
    SelectTargets({0, 1, 2});
    m_bed.Command(ID_SHELL_OPEN);
    ASSERT_EQ(1u, m_bed.Msg().m_shown.size());
    EXPECT_EQ(L"Open 3 files at once?", m_bed.Msg().m_shown[0]);
    EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION), m_bed.Msg().m_shownTypes[0]);
    // The starts come one per file, in selection order and without parameters.
    EXPECT_EQ((Started{{m_pictures[0], L""}, {m_pictures[1], L""}, {m_pictures[2], L""}}), m_started);

    // Questions and starts are both emptied, so that the single-file run is judged alone: one file
    // opens without a question.
    m_bed.Msg().Clear();
    m_started.clear();
    SelectTargets({1});
    m_bed.Command(ID_SHELL_OPEN);
    EXPECT_TRUE(m_bed.Msg().m_shown.empty());
    EXPECT_EQ((Started{{m_pictures[1], L""}}), m_started);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(ShellCommandTest, ExplorerSelectsAFileAndOffersTheNearestFolderForAMissingOne)
{
    m_bed.View().SetFocusIndex(-1);
    SelectTargets({0});
    m_bed.Command(ID_EXPLORER);
    // The path is quoted inside the parameter string, so that a path with spaces stays one
    // argument to Explorer.
    EXPECT_EQ((Started{{L"EXPLORER.EXE", L"/n,/select,\"" + m_pictures[0] + L"\""}}), m_started);

    m_started.clear();
    // The file goes away while its target stays selected in the view, so the command meets a path
    // that no longer exists. Its parent m_src does exist and is opened itself, without the select
    // switch.
    ASSERT_TRUE(fs::remove(m_pictures[0]));
    m_bed.Command(ID_EXPLORER);
    ASSERT_EQ(1u, m_bed.Msg().m_shown.size());
    EXPECT_EQ(L"The path was not found.\n\nOpen the nearest parent folder that exists?", m_bed.Msg().m_shown[0]);
    EXPECT_EQ((Started{{m_src, L""}}), m_started);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(ShellCommandTest, ExplorerFolderFromTheViewOpensTheTreesItem)
{
    // The tree points at m_dst while the view has the focus, so a start on m_dst shows that the
    // tree's item was used and not the view's folder.
    PointTreeAt(m_dst);
    FocusView();
    m_bed.Command(ID_EXPLORER_FOLDER);
    EXPECT_EQ((Started{{m_dst, L""}}), m_started);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(ShellCommandTest, BookmarkAndFavoriteFoldersOpenWhenSet)
{
    m_bed.Setting().System.BookmarkPath.clear();
    m_bed.Command(ID_EXPLORER_BOOKMARK);
    // An empty path is reported as an error before the shell is reached.
    EXPECT_EQ(std::vector<UINT>{IDS_ID_LIST_EMPTY}, m_bed.Msg().m_errors);
    EXPECT_TRUE(m_started.empty());

    m_bed.Msg().Clear();
    m_bed.Setting().System.BookmarkPath = m_dst;
    // Two different folders, so that commands reading each other's setting would fail the
    // comparison.
    m_bed.Setting().System.FavoritePath = m_src;
    m_bed.Command(ID_EXPLORER_BOOKMARK);
    m_bed.Command(ID_EXPLORER_FAVORITE);
    EXPECT_EQ((Started{{m_dst, L""}, {m_src, L""}}), m_started);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

// The shell opens the file; for a kind without a program Windows 10 and 11
// show their chooser and report success too: nothing else starts.
TEST_F(ShellCommandTest, HelpCommandsOpenTheReadmeBesideTheProgram)
{
    m_bed.Command(ID_OPEN_HOMEPAGE);
    m_bed.Command(ID_OPEN_USAGE);
    const std::wstring readme = GetProgramFolder() + L"README.md";
    EXPECT_EQ((Started{{readme, L""}, {readme, L""}}), m_started);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

// A shell that fails for want of a program (Wine, or a Windows whose
// "How do you want to open this file?" chooser is turned off; Windows 10 and
// 11 show the chooser and succeed, which the test above covers): Notepad
// reads the file. Any other failure is reported with the file it tried.
TEST_F(ShellCommandTest, AReadmeTheShellFindsNoProgramForOpensInNotepad)
{
    // Captured by reference below: assigning another code later changes what the installed
    // function throws, without installing it again.
    HRESULT failure = HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION);
    // The start is recorded before the throw, so a failed attempt appears in m_started too. Names
    // that do not end in .md succeed, which lets the Notepad start go through.
    SetShellExecuteFunction([&](const std::wstring& file, const std::wstring& parameters) {
        m_started.emplace_back(file, parameters);
        if (file.ends_with(L".md"))
            throw my::CException(IDS_FAILED_SHELL_EXECUTE, failure, file + L" " + parameters);
    });
    m_bed.Command(ID_OPEN_USAGE);
    const std::wstring readme = GetProgramFolder() + L"README.md";
    // Notepad gets the readme as a quoted parameter, and the shell's first failure is not reported
    // because the second start worked.
    EXPECT_EQ((Started{{readme, L""}, {L"notepad.exe", L"\"" + readme + L"\""}}), m_started);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());

    m_started.clear();
    failure = HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    m_bed.Command(ID_OPEN_USAGE);
    // Access denied is no missing program: there is no second start, and the error reaches the
    // sink.
    EXPECT_EQ((Started{{readme, L""}}), m_started);
    EXPECT_EQ(std::vector<UINT>{IDS_FAILED_SHELL_EXECUTE}, m_bed.Msg().m_errors);
}

std::wstring CurrentWallpaper()
{
    // Zeroed, so a failed call gives an empty string rather than stray characters.
    wchar_t path[MAX_PATH] = {};
    ::SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0);
    return path;
}

TEST_F(ShellCommandTest, AsWallpaperSetsThePicture)
{
    const std::wstring previous = CurrentWallpaper();
    m_bed.View().SetFocusIndex(-1);
    SelectTargets({1});
    m_bed.Command(ID_AS_WALLPAPER);
    // Read before the next call puts the previous picture back. The checks come after that, so the
    // desktop is restored whatever they find.
    const std::wstring now = CurrentWallpaper();
    ::SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(previous.c_str()), SPIF_UPDATEINIFILE);
    EXPECT_EQ(m_pictures[1], now);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

}  // namespace
