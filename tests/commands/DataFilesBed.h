#pragma once

#include "support/ScriptedMsg.h"
#include "archive/LzmaDll.h"
#include "commands/startup/CommandInit.h"
#include "commands/startup/CommandQuit.h"
#include "commands/table/CommandTable.h"
#include "document/FolderCache.h"
#include "settings/CommandNames.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "support/RecordingMsg.h"
#include "support/TempDir.h"

#include <string>

namespace commands_test {


// Points the program's data folder somewhere else while it lives.
class CDataFolderScope
{
public:
    explicit CDataFolderScope(const std::wstring& folder);
    ~CDataFolderScope();
    CDataFolderScope(const CDataFolderScope&) = delete;
    CDataFolderScope& operator=(const CDataFolderScope&) = delete;

private:
    std::wstring m_previous;
};

// What the run function builds around the start-up and quit commands, over
// a data folder "data" in a temporary folder, not made yet: the published
// settings (their default folders below the data folder), the command
// names with the main menu's templates, the setting manager, the folder cache, the 7-Zip library holder
// (no "7z.dll" lies beside the test program), the scripted sink and the
// program's command table. The database is emptied and the command line
// parsed anew.
class CDataFilesBed
{
public:
    CDataFilesBed();
    ~CDataFilesBed();
    CDataFilesBed(const CDataFilesBed&) = delete;
    CDataFilesBed& operator=(const CDataFilesBed&) = delete;

    fvt::CCommandInit& Init() const;
    fvt::CCommandQuit& Quit() const;
    // As the run function: true when start-up may go on.
    bool RunInit() const;
    // As the frame's WM_DESTROY.
    void RunQuit() const;

    std::wstring InData(const std::wstring& name) const;
    std::wstring SettingsPath() const;
    std::wstring FolderCachePath() const;
    std::wstring DatabasePath() const;

    fvt_test::CTempDir m_dir;
    const std::wstring m_dataFolder;
    CDataFolderScope m_dataScope;
    CSetting m_setting;
    CCurrentSettingScope m_settingScope;
    CCommandNames m_names;
    fvt::CSettingManager m_manager;
    fvt::CFolderCaches m_caches;
    CDll m_library;
    fvt_test::CScriptedMsg m_msg;
    fvt_test::CMsgSinkScope m_sink;
    CCommandTable m_table;
};

// The whole file, or "<missing>".
std::string ReadBytes(const std::wstring& path);
bool IsFolder(const std::wstring& path);
bool Exists(const std::wstring& path);
// Creates the file's folders as needed.
void WriteBytes(const std::wstring& path, const std::string& bytes);

}  // namespace commands_test
