/*
 * Reads back what the viewer saved in its data folder, using the program's own loaders, and
 * reports problems as failures of the running test. The settings checks share one path: the main
 * menu supplies the command names, the settings load with them, and a scripted message object
 * records questions and errors. The folder cache and database checks each load into a fresh
 * object, so nothing is carried over between calls.
 */
#include "SavedFiles.h"

#include "ProgramTestFolders.h"
#include "support/ScriptedMsg.h"
#include "document/Database.h"
#include "document/FolderCache.h"
#include "settings/CommandNames.h"
#include "settings/Setting.h"
#include "settings/SettingFile.h"
#include "settings/XmlDocument.h"
#include "shell/LocationParser.h"
#include "shell/ShellPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace e2e {

namespace {

constexpr UINT kMainMenuId = 144;

// As the program names them at start-up: every command of the main menu by
// its menu path.
void LoadCommandNames(CCommandNames& names)
{
    CAccels commands;
    // A null module name means the running executable, so the test binary itself must contain this
    // menu resource.
    const HMENU mainMenu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kMainMenuId));
    commands.NameCommandsFromMenu(mainMenu, L"", L" > ");
    commands.Renumber();
    ::DestroyMenu(mainMenu);
    names.Load(&commands);
}

// True when the file loaded without a question or an error.
bool LoadSavedSettings(CSetting& setting)
{
    CCommandNames names;
    LoadCommandNames(names);
    fvt_test::CScriptedMsg msg;
    const bool loaded = LoadSettings(setting, fvt_program_test::SettingFilePath(), msg, names.m_menuIds,
                                     &names.m_commandTemplates);
    EXPECT_TRUE(loaded) << "the settings file does not load";
    EXPECT_TRUE(msg.m_asked.empty()) << "reading the settings file asked a question";
    EXPECT_TRUE(msg.m_errors.empty()) << "reading the settings file showed an error";
    // The expectations above record failures but do not stop the function, so the result repeats
    // their conditions for callers that need a usable setting.
    return loaded && msg.m_asked.empty() && msg.m_errors.empty();
}

}  // namespace

void ExpectSettingsLoad()
{
    CSetting setting;
    LoadSavedSettings(setting);
}

std::wstring LoadInitialPath()
{
    CSetting setting;
    return LoadSavedSettings(setting) ? setting.InitialPath.Path : std::wstring();
}

size_t LoadShortcutCount()
{
    CSetting setting;
    LoadSavedSettings(setting);
    // Counted even after a failed load, which has already been recorded as a test failure.
    return setting.MainFrame.Accels.size();
}

size_t DefaultShortcutCount()
{
    return CSetting().MainFrame.Accels.size();
}

std::string WriteDefaultSettings()
{
    CCommandNames names;
    LoadCommandNames(names);
    SaveSettings(CSetting(), fvt_program_test::DataFolder(), fvt_program_test::SettingFilePath(), names.m_menuIds);
    return fvt_program_test::ReadBytes(fvt_program_test::SettingFilePath());
}

void ExpectFolderCacheHolds(const std::wstring& folder, int fileCount)
{
    fvt::CFolderCaches caches;
    CXmlDocument doc;
    DWORD version = 0;
    // A fatal assertion returns from this function only, which must therefore return void; the
    // calling test runs on.
    ASSERT_TRUE(caches.Load(doc, fvt_program_test::FolderCachePath(), version)) << doc.m_err.m_text;
    // The cache keys a folder by its stored location text.
    const std::wstring key = IDListToShellPath(ParseShellPath(folder), SHGDN_INFOLDER | SHGDN_FORPARSING);
    const fvt::CFolderCachePtr entry = caches.Find(key);
    std::wostringstream dump;
    caches.Dump(dump, 0, L"folder cache");
    ASSERT_NE(nullptr, entry) << "the folder " << std::string(key.begin(), key.end()) << " is not in the cache: " << dump.str();
    EXPECT_EQ(fileCount, entry->GetFileCount()) << dump.str();
}

std::vector<int> LoadDatabaseOrientations()
{
    fvt::CDatabase database;
    std::vector<int> orientations;
    try {
        // Any exception becomes a test failure and an empty list, so a caller expecting one record
        // also fails on the size.
        database.Load(fvt_program_test::DatabaseFilePath());
    } catch (...) {
        ADD_FAILURE() << "\"db.dat\" does not load";
        return orientations;
    }
    // One entry per record, in table order: a single photo turned clockwise gives {6}.
    for (const auto& record : database.GetTable())
        orientations.push_back(record->m_orientation);
    return orientations;
}

void ExpectNoTemporaryFile()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fvt_program_test::DataFolder(), error))
        EXPECT_NE(L".tmp", entry.path().extension().wstring()) << "left behind: " << entry.path().wstring();
}

}  // namespace e2e
