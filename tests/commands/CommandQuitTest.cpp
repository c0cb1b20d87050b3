#include "DataFilesBed.h"
#include "TestFrame.h"
#include "app/CommandSlots.h"
#include "resources/strings/archive.h"
#include "resources/strings/shell.h"
#include "resources/strings/uikit.h"
#include "resources/strings/view.h"

#include "archive/FileItem.h"
#include "document/Database.h"
#include "document/FolderCache.h"
#include "document/NaviHistory.h"
#include "settings/SettingFile.h"
#include "support/FullDisk.h"
#include "support/HiddenWindow.h"
#include "support/HrText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using commands_test::CDataFilesBed;
using fvt_test::CFullDiskScope;
using fvt_test::HrText;
using fvt_test::CScriptedMsg;
using commands_test::CTestFrame;
using commands_test::Exists;
using commands_test::ReadBytes;
using commands_test::WriteBytes;

namespace {

std::shared_ptr<fvt::CData> Record(INT64 size, char fill)
{
    auto record = std::make_shared<fvt::CData>();
    record->m_size = size;
    record->m_key.assign(16, fill);
    return record;
}

// Something new for each of the three files.
void ChangeEverything(CDataFilesBed& bed)
{
    bed.m_setting.InitialPath.Fixed = true;
    CFileItem chosen;
    chosen.SetName(L"chosen.png");
    bed.m_caches.Put(L"folder", chosen, FILETIME{}, 3);
    fvt::GetDatabase().Set(Record(5, 'k'), 6);
}

// The three files read back through their readers, which must ask nothing.
void ExpectChangesReadBack(const CDataFilesBed& bed)
{
    CSetting setting;
    CScriptedMsg msg;
    EXPECT_TRUE(LoadSettings(setting, bed.SettingsPath(), msg, bed.m_names.m_menuIds, &bed.m_names.m_commandTemplates));
    EXPECT_TRUE(msg.m_asked.empty());
    EXPECT_TRUE(setting.InitialPath.Fixed);

    fvt::CFolderCaches caches;
    CXmlDocument doc;
    DWORD version = 0;
    EXPECT_TRUE(caches.Load(doc, bed.FolderCachePath(), version)) << doc.m_err.m_text;
    EXPECT_NE(caches.Find(L"folder"), nullptr);

    fvt::CDatabase database;
    database.Load(bed.DatabasePath());
    ASSERT_EQ(database.GetTable().size(), 1u);
    EXPECT_EQ(database.GetTable()[0]->m_orientation, 6);
}

}  // namespace

TEST(CommandQuit, WritesTheThreeFilesTheStartUpReads)
{
    CDataFilesBed bed;
    ASSERT_TRUE(bed.RunInit());
    ChangeEverything(bed);
    bed.RunQuit();
    EXPECT_EQ(bed.m_msg.m_errors, std::vector<UINT>{IDS_FAILED_LOAD_LIBRARY});
    ExpectChangesReadBack(bed);
}

TEST(CommandQuit, AStartThatStoppedWritesNothingButTheWindowStateIsStillStored)
{
    CDataFilesBed bed;
    CTestFrame frame;
    ChangeEverything(bed);
    bed.RunQuit();
    EXPECT_EQ(frame.m_saved, 1);
    EXPECT_FALSE(Exists(bed.m_dataFolder));
    EXPECT_TRUE(bed.m_msg.m_errors.empty());
}

TEST(CommandQuit, ADataFolderThatCannotBeMadeStillLetsTheDatabaseBeWritten)
{
    CDataFilesBed bed;
    WriteBytes(bed.m_dataFolder, "a file where the data folder belongs");
    bed.m_setting.System.DatabasePath = bed.m_dir / L"elsewhere";
    bed.Quit().m_skipSave = false;
    fvt::GetDatabase().Set(Record(7, 'd'), 3);
    bed.RunQuit();
    // The settings and the folder cache fail for the same reason, told once.
    EXPECT_EQ(bed.m_msg.m_errors, std::vector<UINT>{IDS_FAILED_CREATE_FOLDER});
    fvt::CDatabase database;
    database.Load(bed.m_dir / L"elsewhere\\db.dat");
    EXPECT_EQ(database.GetTable().size(), 1u);
}

// A damaged database or folder cache the user continued past is never
// overwritten: with nothing new it stays as it was, and with something new
// its bytes move to the kept name before the new file takes its place.
// The settings are always written, so a damaged settings file is kept at
// the first save, and a later save does not replace the kept copy.
TEST(CommandQuit, DamagedFilesTheStartUpContinuedPastAreKept)
{
    CDataFilesBed bed;
    const std::string damagedSettings = "<FotivaSetting><Version>1.0";
    const std::string damagedDatabase = "not a database";
    const std::string damagedCache = "<FolderCache><Version>1.0";
    WriteBytes(bed.SettingsPath(), damagedSettings);
    WriteBytes(bed.DatabasePath(), damagedDatabase);
    WriteBytes(bed.FolderCachePath(), damagedCache);
    ASSERT_TRUE(bed.RunInit());
    EXPECT_EQ(bed.m_msg.m_asked, (std::vector<UINT>(3, IDS_CONFIG_ERROR_CANCEL_TO_FIX)));

    bed.RunQuit();
    EXPECT_EQ(bed.m_msg.m_errors, std::vector<UINT>{IDS_FAILED_LOAD_LIBRARY});
    EXPECT_EQ(ReadBytes(bed.SettingsPath() + L".kept"), damagedSettings);
    EXPECT_EQ(ReadBytes(bed.DatabasePath()), damagedDatabase);
    EXPECT_EQ(ReadBytes(bed.FolderCachePath()), damagedCache);
    EXPECT_TRUE(Exists(bed.SettingsPath()));

    ChangeEverything(bed);
    bed.RunQuit();
    EXPECT_EQ(ReadBytes(bed.SettingsPath() + L".kept"), damagedSettings);
    EXPECT_EQ(ReadBytes(bed.DatabasePath() + L".kept"), damagedDatabase);
    EXPECT_EQ(ReadBytes(bed.FolderCachePath() + L".kept"), damagedCache);
    ExpectChangesReadBack(bed);
}

// A full disk fails the three saves: each file stays as the last quit wrote
// it, no temporary file is left, and the user is told once, with the
// system's reason and the settings file's path. Once there is room again,
// the next quit writes them all.
TEST(CommandQuit, AFullDiskKeepsEveryFileAndIsToldOnce)
{
    const CFullDiskScope::Answer answers[] = {CFullDiskScope::Answer::DiskFull, CFullDiskScope::Answer::ShortWrite};
    for (const CFullDiskScope::Answer answer : answers) {
        SCOPED_TRACE(static_cast<int>(answer));
        CDataFilesBed bed;
        ASSERT_TRUE(bed.RunInit());
        bed.RunQuit();
        const std::wstring paths[] = {bed.SettingsPath(), bed.FolderCachePath(), bed.DatabasePath()};
        std::vector<std::string> before;
        for (const std::wstring& path : paths)
            before.push_back(ReadBytes(path));
        bed.m_msg.Clear();
        ChangeEverything(bed);
        {
            CFullDiskScope full(answer, 0);
            bed.RunQuit();
        }
        for (size_t i = 0; i < std::size(paths); ++i) {
            EXPECT_EQ(ReadBytes(paths[i]), before[i]);
            EXPECT_FALSE(Exists(paths[i] + L".tmp"));
        }
        ASSERT_EQ(bed.m_msg.m_errors, std::vector<UINT>{IDS_FAILED_WRITE_FILE});
        const std::wstring& text = bed.m_msg.m_errorTexts.front();
        EXPECT_NE(text.find(bed.SettingsPath()), std::wstring::npos);
        EXPECT_NE(text.find(HrText(HRESULT_FROM_WIN32(ERROR_DISK_FULL))), std::wstring::npos)
            << std::string(text.begin(), text.end());

        bed.m_msg.Clear();
        bed.RunQuit();
        EXPECT_TRUE(bed.m_msg.m_errors.empty());
        ExpectChangesReadBack(bed);
    }
}

// An empty folder cache or database (what a full disk left of an older save)
// is asked about once: the next quit writes it anew even with nothing to
// store, so the start after it asks nothing.
TEST(CommandQuit, AnEmptyFileAskedAboutIsWrittenAnewAtTheQuit)
{
    const struct
    {
        const char* name;
        std::wstring (CDataFilesBed::*path)() const;
    } cases[] = {
        {"folder cache", &CDataFilesBed::FolderCachePath},
        {"database", &CDataFilesBed::DatabasePath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDataFilesBed bed;
        WriteBytes((bed.*c.path)(), "");
        ASSERT_TRUE(bed.RunInit());
        EXPECT_EQ(bed.m_msg.m_asked.size(), 1u);
        bed.RunQuit();
        EXPECT_FALSE(ReadBytes((bed.*c.path)()).empty());
        EXPECT_FALSE(Exists((bed.*c.path)() + L".kept"));
        bed.m_msg.Clear();
        ASSERT_TRUE(bed.RunInit());
        EXPECT_TRUE(bed.m_msg.m_asked.empty());
    }
}

// One shortcut key the start-up cannot read is reported and left out; the
// other keys live on in the saved file, and the file as it was is kept.
TEST(CommandQuit, AShortcutThatCannotBeReadCostsOnlyItself)
{
    CDataFilesBed bed;
    const size_t keyCount = CSetting().MainFrame.Accels.size();
    ASSERT_GE(keyCount, 3u);
    SaveSettings(CSetting(), bed.m_dataFolder, bed.SettingsPath(), bed.m_names.m_menuIds);
    std::string edited = ReadBytes(bed.SettingsPath());
    const size_t secondKey = edited.find("<fVirt>", edited.find("<fVirt>") + 1) + 7;
    edited.replace(secondKey, 2, "-1");
    WriteBytes(bed.SettingsPath(), edited);

    ASSERT_TRUE(bed.RunInit());
    EXPECT_EQ(bed.m_msg.m_asked, std::vector<UINT>{IDS_CONFIG_ERROR_CANCEL_TO_FIX});
    EXPECT_NE(bed.m_msg.m_askedError.m_text.find(L"The first is item 2:\nFailed to read a BYTE from an XML node - -1"),
              std::wstring::npos)
        << bed.m_msg.m_askedError.m_text;
    bed.RunQuit();
    EXPECT_EQ(ReadBytes(bed.SettingsPath() + L".kept"), edited);

    CSetting saved;
    CScriptedMsg msg;
    EXPECT_TRUE(LoadSettings(saved, bed.SettingsPath(), msg, bed.m_names.m_menuIds, &bed.m_names.m_commandTemplates));
    EXPECT_TRUE(msg.m_asked.empty());
    EXPECT_EQ(saved.MainFrame.Accels.size(), keyCount - 1);
}

TEST(CommandInitFrame, AppliesTheWindowSettingsAndWidensTheHistory)
{
    CDataFilesBed bed;
    CTestFrame frame;
    auto& command = dynamic_cast<fvt::CCommandInitFrame&>(*bed.m_table.Slot(fvt::kInitFrameSlot));
    EXPECT_TRUE(fvt::RunInitFrameCommand(command));
    EXPECT_EQ(frame.m_applied, 1);
    EXPECT_EQ(fvt::GetNaviHistory().GetMax(), fvt::CNaviHistory::kFrameMax);
    EXPECT_TRUE(bed.m_msg.m_errors.empty());
}

TEST(CommandInitFrame, AFailureIsShownAndClosesTheFrame)
{
    CDataFilesBed bed;
    fvt_test::CHiddenWindow window;
    CTestFrame frame(nullptr, window.Handle());
    frame.m_applyFails = true;
    auto& command = dynamic_cast<fvt::CCommandInitFrame&>(*bed.m_table.Slot(fvt::kInitFrameSlot));
    EXPECT_FALSE(fvt::RunInitFrameCommand(command));
    EXPECT_EQ(bed.m_msg.m_errors, std::vector<UINT>{IDS_NO_LAYOUT});
    MSG message{};
    EXPECT_TRUE(::PeekMessageW(&message, window.Handle(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
}
