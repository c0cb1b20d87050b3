/*
 * Brings the program's stored state up in a fixed order: settings, folder cache, database,
 * folders, saving at quit, and last the archive formats. Later steps depend on earlier ones, since
 * the dialog font, the database path and the folders all come from the settings. A refused
 * question sets m_quit and ends the sequence early, while a thrown error is caught by the run
 * functions at the bottom, which show it and stop the start-up. A second, smaller command applies
 * the settings to the frame once that exists.
 */
#include "commands/startup/CommandInit.h"

#include "app/CommandLoadConfig.h"
#include "app/CommandSlots.h"
#include "app/FrameCommandHost.h"
#include "archive/ArchiverRegistryFactories.h"
#include "archive/LzmaDll.h"
#include "commands/startup/CommandQuit.h"
#include "commands/startup/DataFiles.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/CommandTable.h"
#include "document/DatabaseFile.h"
#include "document/FolderCache.h"
#include "document/ListTaskChecker.h"
#include "document/NaviHistory.h"
#include "foundation/AppInfo.h"
#include "settings/CommandNames.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingFile.h"
#include "settings/SettingManager.h"
#include "shell/FileFunctions.h"
#include "uikit/messages/Msg.h"
#include "uikit/messages/ProgramMsg.h"

#include <shlwapi.h>

namespace fvt {

namespace {

// Through the database's own load, which remembers a file it could not
// read, so that the quit keeps that file aside instead of overwriting it.
class CDatabaseLoader : public CSerializer
{
public:
    explicit CDatabaseLoader(CDatabase& database) : CSerializer(database), m_database(database) {}

    void Load(const std::wstring& path) override { m_database.Load(path); }

private:
    CDatabase& m_database;
};

// Saving at quit is armed only once start-up got past every question; a
// settings file the user went on past is kept by the first save.
void ArmQuitSaving(bool keepSettingsFile)
{
    // The quit command is looked up in the table's slot, so the table must be filled before
    // start-up runs. An empty slot or a command of another type gives the same error as no table.
    const CCommandTable* table = CCommandTable::Instance;
    auto* quit = table ? dynamic_cast<CCommandQuit*>(table->Slot(kQuitSlot).get()) : nullptr;
    if (!quit)
        ThrowInternalError(L"the quit command does not exist");
    quit->m_skipSave = false;
    quit->m_keepSettingsFile = keepSettingsFile;
}

}  // namespace

CCommandInit::CCommandInit(::CMsg* msg) : CCommand(msg)
{
}

void CCommandInit::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    m_arguments = CCommandLineParser();
    m_arguments.Parse(m_commandLine);
    if (!LoadSettings()) {
        m_quit = true;
        return;
    }
    // The questions that follow show in the user's dialog font.
    GetProgramMsg().ApplyFontSetting(GetCurrentSetting().Design.DlgFont);
    // The database is not even tried once the user has stopped at the folder cache.
    if (!LoadFolderCache() || !LoadDatabase()) {
        m_quit = true;
        return;
    }
    const CSystemSetting& system = GetCurrentSetting().System;
    CreateDirectoryOrThrow(system.FavoritePath);
    CreateDirectoryOrThrow(system.BookmarkPath);
    // Comes after the folders are created: if that throws, the quit command's m_skipSave has not
    // been cleared here.
    ArmQuitSaving(m_keepSettingsFile);
    // The library goes first, because the factories are rebuilt from what is loaded by then. Its
    // failure is shown but not thrown, so the rebuild runs either way.
    LoadSevenZip();
    RebuildProgramArchiverFactories();
}

bool CCommandInit::LoadSettings()
{
    const CCommandNames& names = GetCommandNames();
    return ::LoadSettings(GetCurrentSetting(), GetSettingsFilePath(), *m_msg, names.m_menuIds,
                          &names.m_commandTemplates, &m_keepSettingsFile);
}

bool CCommandInit::LoadFolderCache()
{
    const std::wstring path = GetFolderCacheFilePath();
    // No cache file, as on a first start, is no reason to ask anything.
    if (!::PathFileExistsW(path.c_str()))
        return true;
    CXmlDocument doc;
    // Starts at the program's own version, so a load that leaves it alone raises no question about
    // a newer file.
    DWORD version = CFolderCaches::kFileVersion;
    // The question is asked only when the load fails. Going on past it does not skip the version
    // check below, so a damaged file from a newer program can ask twice.
    if (!RequireFolderCaches().Load(doc, path, version) && !m_msg->ConfirmContinueAfterConfigError(path, doc.m_err))
        return false;
    return version <= CFolderCaches::kFileVersion || m_msg->ConfirmNewerConfig(path);
}

bool CCommandInit::LoadDatabase()
{
    CDatabaseLoader loader(GetDatabase());
    return CCommandLoadConfig(m_msg, loader, GetDatabaseFilePath(GetCurrentSetting())).Load();
}

void CCommandInit::LoadSevenZip()
{
    // The error is captured here rather than left to RunInitCommand, which would set m_quit and
    // end the program over a library it can run without.
    CSimpleErr err;
    InvokeCapturingError(err, [] {
        CDll* library = CDll::GetInstance();
        if (!library)
            ThrowInternalError(L"the 7-Zip library holder does not exist");
        // Beside the program only: a bare name would also search the
        // current folder, where anyone could plant a library.
        library->Load(GetProgramFolder() + L"7z.dll");
    });
    if (err.m_id != 0)
        m_msg->ShowError(err);
}

void CCommandInitFrame::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    IFrameCommandHost* frame = IFrameCommandHost::Instance;
    if (!frame)
        ThrowInternalError(L"the frame's settings without a frame");
    frame->ApplySetting();
    // Runs after the settings are loaded by the first command; a failure in ApplySetting leaves
    // the history as it was.
    GetNaviHistory().SetMax();
}

void RunInitCommand(CCommandInit& command)
{
    CSimpleErr err;
    InvokeCapturingError(err, [&command] { command.ExecImpl(true); });
    if (err.m_id == 0)
        return;
    // Set before the message is shown, so the decision to stop already stands while the box is
    // open.
    command.m_quit = true;
    command.m_msg->ShowError(err);
}

bool RunInitFrameCommand(CCommandInitFrame& command)
{
    CSimpleErr err;
    InvokeCapturingError(err, [&command] { command.ExecImpl(true); });
    if (err.m_id == 0)
        return true;
    command.m_msg->ShowError(err);
    // Posted rather than sent: the frame is still being created, and the close is handled only
    // when the message loop gets to it.
    if (const IFrameCommandHost* frame = IFrameCommandHost::Instance)
        ::PostMessageW(frame->GetFrameWindow(), WM_CLOSE, 0, 0);
    return false;
}

void RebuildProgramArchiverFactories()
{
    CSettingManager* manager = CSettingManager::Get();
    if (!manager)
        ThrowInternalError(L"the setting manager does not exist");
    CArchiverRegistryFactories factories(&CListTaskChecker::GetItemChecker());
    // Reads the settings at the time of the call, so it has to be called again for a later change
    // to take effect.
    manager->RebuildArchiverFactories(factories, GetCurrentSetting().System.SpecialFnameFirst);
}

std::shared_ptr<::CCommand> MakeCommandInit(::CMsg* msg)
{
    return std::make_shared<CCommandInit>(msg);
}

std::shared_ptr<::CCommand> MakeCommandInitFrame(::CMsg* msg)
{
    return std::make_shared<CCommandInitFrame>(msg);
}

void RegisterCommandInit(CCommandRegistry& registry)
{
    registry.Slot(kInitSlot, 0, &MakeCommandInit);
    registry.Slot(kInitFrameSlot, 0, &MakeCommandInitFrame);
}

}  // namespace fvt
