/*
 * Runs the start-up command over data files and command lines prepared by each test, and checks
 * what it asks, what it reports and whether it lets the program go on. A test damages or replaces
 * a file, sets the scripted answer if it should be a cancel, and calls RunInit. The result is then
 * compared with m_skipSave of the quit command, which starts out true and is cleared by a start-up
 * that succeeds. That flag is what keeps a stopped start from writing over the user's files.
 */
#include "DataFilesBed.h"
#include "resources/strings/app.h"
#include "resources/strings/archive.h"
#include "resources/strings/shell.h"
#include "resources/strings/uikit.h"

#include "archive/ArchiverManager.h"
#include "document/Database.h"
#include "document/FolderCache.h"
#include "settings/SettingFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using commands_test::CDataFilesBed;
using fvt_test::CScriptedMsg;
using commands_test::IsFolder;
using commands_test::ReadBytes;

namespace {

// The element's text replaced by text.
void ReplaceElementText(std::string& bytes, const std::string& element, const std::string& text)
{
    // The first element of that name is edited, from the end of its opening tag to the next '<'.
    // For "<Version>" that tag is 9 characters long, so the old text begins at start + 9.
    const std::string open = "<" + element + ">";
    const size_t start = bytes.find(open);
    // A failed ASSERT leaves just this function. The caller then writes the bytes unedited, with
    // the test already marked as failed.
    ASSERT_NE(start, std::string::npos) << element;
    const size_t end = bytes.find('<', start + open.size());
    bytes.replace(start + open.size(), end - start - open.size(), text);
}

// The settings file as the quit writes it, with InitialPath "Fixed" set,
// then edited.
void WriteSettingsFile(CDataFilesBed& bed, void (*edit)(std::string&))
{
    CSetting setting;
    setting.InitialPath.Fixed = true;
    SaveSettings(setting, bed.m_dataFolder, bed.SettingsPath(), bed.m_names.m_menuIds);
    std::string bytes = ReadBytes(bed.SettingsPath());
    edit(bytes);
    commands_test::WriteBytes(bed.SettingsPath(), bytes);
}

}  // namespace

TEST(CommandInit, FirstRunAsksNothingMakesTheFoldersAndArmsSaving)
{
    CDataFilesBed bed;
    // The manager is a singleton, so factories from an earlier test are dropped before the count
    // of 3 is checked below.
    CArchiverManager::GetInstance().Clear();
    EXPECT_TRUE(bed.Quit().m_skipSave);
    EXPECT_TRUE(bed.RunInit());
    EXPECT_TRUE(bed.m_msg.m_asked.empty());
    EXPECT_TRUE(IsFolder(bed.m_setting.System.FavoritePath)) << bed.m_setting.System.FavoritePath;
    EXPECT_TRUE(IsFolder(bed.m_setting.System.BookmarkPath)) << bed.m_setting.System.BookmarkPath;
    EXPECT_FALSE(bed.Quit().m_skipSave);
    // No "7z.dll" can be found from here: its error is shown and start-up
    // went on to the factory rebuild: shortcuts, zip and folders.
    EXPECT_EQ(bed.m_msg.m_errors, std::vector<UINT>{IDS_FAILED_LOAD_LIBRARY});
    EXPECT_NE(bed.m_msg.m_errorTexts[0].find(L"7z.dll"), std::wstring::npos) << bed.m_msg.m_errorTexts[0];
    EXPECT_EQ(CArchiverManager::GetInstance().GetFactories().size(), 3u);
}

// The answer is a cancel, so RunInit returns false and saving stays off. The quit that follows
// must leave the settings bytes unchanged and create no folder cache.
TEST(CommandInit, ANewerSettingsFileCancelledStopsAndStaysAsItWas)
{
    CDataFilesBed bed;
    WriteSettingsFile(bed, [](std::string& bytes) { ReplaceElementText(bytes, "Version", "1.0.9.0"); });
    const std::string before = ReadBytes(bed.SettingsPath());
    bed.m_msg.m_answer = false;
    EXPECT_FALSE(bed.RunInit());
    EXPECT_EQ(bed.m_msg.m_asked, std::vector<UINT>{IDS_CONFIG_NEWER_VERSION});
    EXPECT_TRUE(bed.m_msg.m_errors.empty());
    EXPECT_TRUE(bed.Quit().m_skipSave);
    bed.RunQuit();
    EXPECT_EQ(ReadBytes(bed.SettingsPath()), before);
    EXPECT_FALSE(commands_test::Exists(bed.FolderCachePath()));
}

// "Top" is not a direction the reader accepts, and the error shown must quote it. Fixed, set by
// WriteSettingsFile, has to survive because its section is read before the failure. Going on also
// arms saving.
TEST(CommandInit, ADamagedSettingsFileContinuedKeepsTheSectionsReadBeforeTheFailure)
{
    CDataFilesBed bed;
    WriteSettingsFile(bed, [](std::string& bytes) { ReplaceElementText(bytes, "ZoomDirection", "Top"); });
    EXPECT_TRUE(bed.RunInit());
    EXPECT_EQ(bed.m_msg.m_asked, std::vector<UINT>{IDS_CONFIG_ERROR_CANCEL_TO_FIX});
    EXPECT_NE(bed.m_msg.m_askedError.m_text.find(L"Top"), std::wstring::npos) << bed.m_msg.m_askedError.m_text;
    EXPECT_TRUE(bed.m_setting.InitialPath.Fixed);
    EXPECT_FALSE(bed.Quit().m_skipSave);
}

// Both answers are tried on a fresh bed: going on returns true and arms saving, while cancel
// returns false and leaves m_skipSave set. The table is empty either way.
TEST(CommandInit, ADamagedDatabaseAsksNamingItAndTheAnswerDecides)
{
    for (const bool goOn : {true, false}) {
        SCOPED_TRACE(goOn);
        CDataFilesBed bed;
        commands_test::WriteBytes(bed.DatabasePath(), "not a database");
        bed.m_msg.m_answer = goOn;
        EXPECT_EQ(bed.RunInit(), goOn);
        EXPECT_EQ(bed.m_msg.m_asked, std::vector<UINT>{IDS_CONFIG_ERROR_CANCEL_TO_FIX});
        EXPECT_EQ(bed.m_msg.m_askedPath, bed.DatabasePath());
        EXPECT_TRUE(fvt::GetDatabase().GetTable().empty());
        EXPECT_EQ(bed.Quit().m_skipSave, !goOn);
    }
}

TEST(CommandInit, ADamagedFolderCacheAsksAndCancelStops)
{
    CDataFilesBed bed;
    // The XML breaks off inside the Version element, so it cannot be parsed as a whole document.
    commands_test::WriteBytes(bed.FolderCachePath(), "<FolderCache><Version>1.0");
    bed.m_msg.m_answer = false;
    EXPECT_FALSE(bed.RunInit());
    EXPECT_EQ(bed.m_msg.m_asked, std::vector<UINT>{IDS_CONFIG_ERROR_CANCEL_TO_FIX});
    EXPECT_EQ(bed.m_msg.m_askedPath, bed.FolderCachePath());
    EXPECT_TRUE(bed.Quit().m_skipSave);
}

TEST(CommandInit, AFavoriteFolderThatIsAFileStopsStartUp)
{
    CDataFilesBed bed;
    // A file already has the favorite folder's name, so the folder cannot be made. This is an
    // error to report, not a question to ask.
    bed.m_setting.System.FavoritePath = bed.m_dir.WriteFile(L"favorite", "a file");
    EXPECT_FALSE(bed.RunInit());
    EXPECT_TRUE(bed.m_msg.m_asked.empty());
    EXPECT_EQ(bed.m_msg.m_errors, std::vector<UINT>{IDS_FAILED_CREATE_FOLDER});
    EXPECT_TRUE(bed.Quit().m_skipSave);
}

TEST(CommandInit, ACommandLineOfTwoPathsStopsStartUpBeforeAnyFile)
{
    CDataFilesBed bed;
    bed.Init().m_commandLine = L"Fotiva64.exe a.png b.png";
    EXPECT_FALSE(bed.RunInit());
    EXPECT_EQ(bed.m_msg.m_errors, std::vector<UINT>{IDS_TOO_MANY_COMMAND_LINE_ARGUMENTS});
    // The data folder does not exist yet, which shows that the command line is checked before
    // anything is created on disk.
    EXPECT_FALSE(IsFolder(bed.m_dataFolder));
}

// What the line asks for is kept for the run to hand on, and a later run
// keeps nothing of an earlier line.
TEST(CommandInit, KeepsWhatItsOwnCommandLineAsksFor)
{
    CDataFilesBed bed;
    // The quotes keep the blank inside one path; without them the line would hold two paths and
    // stop the start-up.
    bed.Init().m_commandLine = L"Fotiva64.exe /ShowStartTime \"C:\\My Pictures\"";
    ASSERT_TRUE(bed.RunInit());
    EXPECT_EQ(bed.Init().m_arguments.m_path, L"C:\\My Pictures");
    EXPECT_TRUE(bed.Init().m_arguments.m_showStartTime);
    // The same command object runs again with a bare line, so both fields must be reset and not
    // just overwritten when an argument is present.
    bed.Init().m_commandLine = L"Fotiva64.exe";
    ASSERT_TRUE(bed.RunInit());
    EXPECT_TRUE(bed.Init().m_arguments.m_path.empty());
    EXPECT_FALSE(bed.Init().m_arguments.m_showStartTime);
}

// Building the bed and asking CanExec must leave the disk untouched and saving off.
TEST(CommandInit, OnlyTheRunDoesAnything)
{
    CDataFilesBed bed;
    EXPECT_TRUE(bed.Init().CanExec());
    EXPECT_FALSE(IsFolder(bed.m_dataFolder));
    EXPECT_TRUE(bed.Quit().m_skipSave);
}
