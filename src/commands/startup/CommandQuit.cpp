/*
 * Ends a run by stopping background work and then storing the program's state on disk. ExecImpl
 * lets the frame put its state into the settings, then runs the three savers, each through
 * RunShowingError, so one failure does not keep the next from running. They share m_shownReasons,
 * which is emptied at the start of a run.
 */
#include "commands/startup/CommandQuit.h"

#include "app/FrameCommandHost.h"
#include "commands/startup/DataFiles.h"
#include "commands/table/CommandRegistry.h"
#include "document/Database.h"
#include "document/Doc.h"
#include "document/FolderCache.h"
#include "document/ListThread.h"
#include "settings/CommandNames.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingFile.h"
#include "shell/FileFunctions.h"
#include "uikit/messages/Msg.h"
#include "view/MainView.h"

#include <algorithm>

namespace fvt {

// The reason is the HRESULT alone, not the message id: after E_ACCESSDENIED from the settings
// file, the same code from the database is not shown. An error without a failing HRESULT has
// nothing to compare by and is shown each time.
template <class TBody>
void CCommandQuit::RunShowingError(TBody&& body)
{
    CSimpleErr err;
    InvokeCapturingError(err, body);
    if (err.m_id == 0)
        return;
    if (FAILED(err.m_hr)) {
        if (std::find(m_shownReasons.begin(), m_shownReasons.end(), err.m_hr) != m_shownReasons.end())
            return;
        m_shownReasons.push_back(err.m_hr);
    }
    m_msg->ShowError(err);
}

void CCommandQuit::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    m_shownReasons.clear();
    // No worker may touch the targets or the database while they are saved.
    if (CMainView* view = FindCommandView())
        view->StopLoading();
    if (CDoc* doc = CDoc::GetInstance())
        doc->GetListThread()->Shutdown();
    // Must come before SaveSettings, which writes out the settings this fills. It runs even when
    // m_skipSave stops the writing.
    if (IFrameCommandHost* frame = IFrameCommandHost::Instance)
        RunShowingError([frame] { frame->SaveSetting(); });
    if (m_skipSave)
        return;
    RunShowingError([this] { SaveSettings(); });
    RunShowingError([this] { SaveFolderCache(); });
    RunShowingError([this] { SaveDatabase(); });
}

void CCommandQuit::SaveSettings()
{
    ::SaveSettings(GetCurrentSetting(), GetDataFolder(), GetSettingsFilePath(), GetCommandNames().m_menuIds,
                   m_keepSettingsFile);
    // Reached only when the save did not throw, so after a failure the request to keep the old
    // file stands.
    m_keepSettingsFile = false;
}

void CCommandQuit::SaveFolderCache()
{
    CFolderCaches& caches = RequireFolderCaches();
    CreateDirectoryOrThrow(GetDataFolder());
    CXmlDocument doc;
    if (!caches.Save(doc, GetFolderCacheFilePath()))
        throw my::CException(doc.m_err);
}

void CCommandQuit::SaveDatabase()
{
    const CSetting& setting = GetCurrentSetting();
    CreateDirectoryOrThrow(setting.System.DatabasePath);
    // False only when an unreadable file met an empty table: the file is
    // left as it was, which is no error.
    GetDatabase().Save(GetDatabaseFilePath(setting));
}

std::shared_ptr<::CCommand> MakeCommandQuit(::CMsg* msg)
{
    return std::make_shared<CCommandQuit>(msg);
}

void RegisterCommandQuit(CCommandRegistry& registry)
{
    registry.Slot(kQuitSlot, 0, &MakeCommandQuit);
}

}  // namespace fvt
