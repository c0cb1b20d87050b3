#include "FileCommandBed.h"

#include "commands/CommandTable.h"
#include "foundation/AppInfo.h"
#include "foundation/ShellExecute.h"
#include "settings/Setting.h"
#include "view/MainView.h"

#include <filesystem>
#include <utility>

namespace {

using commands_test::FileCommandTest;
namespace fs = std::filesystem;

using Started = std::vector<std::pair<std::wstring, std::wstring>>;

constexpr UINT kShellOpen = 53279;
constexpr UINT kExplorer = 804;
constexpr UINT kExplorerFolder = 805;
constexpr UINT kExplorerBookmark = 752;
constexpr UINT kExplorerFavorite = 756;
constexpr UINT kAsWallpaper = 802;
constexpr UINT kOpenHomepage = 53268;
constexpr UINT kOpenUsage = 53269;
constexpr UINT kErrNoIDList = 53706;

// Wine would start its explorer or browser: the shell's starts are recorded
// instead.
class ShellCommandTest : public FileCommandTest
{
protected:
    ShellCommandTest() : FileCommandTest(3) {}

    void SetUp() override
    {
        FileCommandTest::SetUp();
        m_previous = SetShellExecuteFunction([this](const std::wstring& file, const std::wstring& parameters) {
            m_started.emplace_back(file, parameters);
        });
    }
    void TearDown() override { SetShellExecuteFunction(m_previous); }

    ShellExecuteFunction m_previous;
    Started m_started;
};

TEST_F(ShellCommandTest, OpeningSeveralFilesAsksFirst)
{
    m_bed.View().SetFocusIndex(-1);
    SelectTargets({0, 1, 2});
    m_bed.Command(kShellOpen);
    ASSERT_EQ(1u, m_bed.Msg().m_shown.size());
    EXPECT_EQ(L"Are you sure to open multiple 3 files ?", m_bed.Msg().m_shown[0]);
    EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION), m_bed.Msg().m_shownTypes[0]);
    EXPECT_EQ((Started{{m_pictures[0], L""}, {m_pictures[1], L""}, {m_pictures[2], L""}}), m_started);

    m_bed.Msg().Clear();
    m_started.clear();
    SelectTargets({1});
    m_bed.Command(kShellOpen);
    EXPECT_TRUE(m_bed.Msg().m_shown.empty());
    EXPECT_EQ((Started{{m_pictures[1], L""}}), m_started);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(ShellCommandTest, ExplorerSelectsAFileAndOffersTheNearestFolderForAMissingOne)
{
    m_bed.View().SetFocusIndex(-1);
    SelectTargets({0});
    m_bed.Command(kExplorer);
    EXPECT_EQ((Started{{L"EXPLORER.EXE", L"/n,/select,\"" + m_pictures[0] + L"\""}}), m_started);

    m_started.clear();
    ASSERT_TRUE(fs::remove(m_pictures[0]));
    m_bed.Command(kExplorer);
    ASSERT_EQ(1u, m_bed.Msg().m_shown.size());
    EXPECT_EQ(L"Specified path is not found.\n\nOpen the nearest existing parent folder ?", m_bed.Msg().m_shown[0]);
    EXPECT_EQ((Started{{m_src, L""}}), m_started);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(ShellCommandTest, ExplorerFolderFromTheViewOpensTheTreesItem)
{
    PointTreeAt(m_dst);
    FocusView();
    m_bed.Command(kExplorerFolder);
    EXPECT_EQ((Started{{m_dst, L""}}), m_started);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(ShellCommandTest, BookmarkAndFavoriteFoldersOpenWhenSet)
{
    m_bed.Setting().System.BookmarkPath.clear();
    m_bed.Command(kExplorerBookmark);
    EXPECT_EQ(std::vector<UINT>{kErrNoIDList}, m_bed.Msg().m_errors);
    EXPECT_TRUE(m_started.empty());

    m_bed.Msg().Clear();
    m_bed.Setting().System.BookmarkPath = m_dst;
    m_bed.Setting().System.FavoritePath = m_src;
    m_bed.Command(kExplorerBookmark);
    m_bed.Command(kExplorerFavorite);
    EXPECT_EQ((Started{{m_dst, L""}, {m_src, L""}}), m_started);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(ShellCommandTest, HelpCommandsOpenTheReadmeBesideTheProgram)
{
    m_bed.Command(kOpenHomepage);
    m_bed.Command(kOpenUsage);
    const std::wstring readme = GetProgramFolder() + L"README.md";
    EXPECT_EQ((Started{{readme, L""}, {readme, L""}}), m_started);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

std::wstring CurrentWallpaper()
{
    wchar_t path[MAX_PATH] = {};
    ::SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0);
    return path;
}

TEST_F(ShellCommandTest, AsWallpaperSetsThePicture)
{
    const std::wstring previous = CurrentWallpaper();
    m_bed.View().SetFocusIndex(-1);
    SelectTargets({1});
    m_bed.Command(kAsWallpaper);
    const std::wstring now = CurrentWallpaper();
    ::SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(previous.c_str()), SPIF_UPDATEINIFILE);
    EXPECT_EQ(m_pictures[1], now);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

}  // namespace
