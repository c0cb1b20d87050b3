#include "E2eTest.h"

#include "MissingFile.h"
#include "ProgramTestFolders.h"
#include "SavedFiles.h"
#include "UserInput.h"
#include "document/Database.h"
#include "foundation/Exception.h"

#include <filesystem>

namespace e2e {

namespace {

using fvt_program_test::DatabaseFilePath;
using fvt_program_test::DataFolder;
using fvt_program_test::ReadBytes;
using fvt_program_test::SettingFilePath;
using fvt_program_test::WriteBytes;

class BadStart : public E2eTest
{
};

TEST_F(BadStart, TwoPathsShowTheErrorEndWithZeroAndWriteNothing)
{
    CUserSession session({PhotoPath(L"photos"), PhotoPath(L"broken")});
    AnswerDialog(session, kErrorCaption, VK_RETURN);
    EXPECT_EQ(0u, session.Process().WaitForExit(kDeadline));
    EXPECT_EQ(nullptr, session.Process().WaitForFrame(std::chrono::milliseconds(0))) << "a main window showed";
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder(), error))
        EXPECT_FALSE(entry.is_regular_file()) << "written: " << entry.path().wstring();
}

// A file that is not in its folder is named in the error, and the folder
// shows from its first photo.
TEST_F(BadStart, AMissingFileIsNamedAndItsFolderShown)
{
    CUserSession session({PhotoPath(L"photos") + L"\\no such photo.jpg"});
    CheckMissingFileMessage(session);
    EXPECT_FALSE(WaitForGrid(session, L"grid").empty());
    EXPECT_EQ(1u, session.Close());
}

// The user chose to go on with an empty database; at quit the damaged file
// moves aside unchanged and the new one holds what the user did.
TEST_F(BadStart, ADamagedDatabaseAsksOnceAndIsKeptBesideTheNewOne)
{
    const std::string damaged = "fotiva_db but then nothing a database holds";
    WriteBytes(DatabaseFilePath(), damaged);
    CUserSession session({PhotoPath(L"photos")});
    AnswerDialog(session, kQueryCaption, VK_RETURN);
    ASSERT_NE(nullptr, session.Frame()) << "no frame after continuing";
    const std::vector<CPhotoSpot> spots = WaitForGrid(session, L"grid");
    EXPECT_FALSE(ShowsDialog(session, kQueryCaption)) << "asked a second time";
    ASSERT_FALSE(spots.empty());
    ASSERT_TRUE(TurnPhoto(session, spots.front()));
    EXPECT_EQ(1u, session.Close());

    EXPECT_EQ(damaged, ReadBytes(DatabaseFilePath() + L".kept"));
    fvt::CDatabase database;
    EXPECT_NO_THROW(database.Load(DatabaseFilePath()));
    EXPECT_EQ(1u, database.GetTable().size());
}

// One shortcut key the start-up cannot read is reported and left out: the
// saved file keeps every other key, and the file as it was is kept beside.
TEST_F(BadStart, AShortcutThatCannotBeReadCostsOnlyItself)
{
    std::string edited = WriteDefaultSettings();
    const size_t secondKey = edited.find("<fVirt>", edited.find("<fVirt>") + 1);
    ASSERT_NE(std::string::npos, secondKey);
    edited.replace(secondKey + 7, 2, "-1");
    WriteBytes(SettingFilePath(), edited);

    CUserSession session({PhotoPath(L"photos")});
    AnswerDialog(session, kQueryCaption, VK_RETURN);
    ASSERT_NE(nullptr, session.Frame()) << "no frame after continuing";
    EXPECT_FALSE(WaitForGrid(session, L"grid").empty());
    EXPECT_EQ(1u, session.Close());

    EXPECT_EQ(edited, ReadBytes(SettingFilePath() + L".kept"));
    EXPECT_EQ(DefaultShortcutCount() - 1, LoadShortcutCount());
}

}  // namespace

}  // namespace e2e
