/*
 * Reloads the shown location and switches the setting for empty folders. A reload first drops the
 * remembered password state and the cached entries of the current targets, then leaves the listing
 * to the document's list thread.
 */
#include "commands/open/CommandReload.h"

#include "archive/PasswordManager.h"
#include "commands/open/CommandOpen.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/ShownLocation.h"
#include "commands/table/SlotFactory.h"
#include "document/Doc.h"
#include "document/FolderCache.h"
#include "document/ListThread.h"
#include "document/Navi.h"
#include "resources/CommandIds.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

namespace fvt {

void CCommandReload::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    const CNaviPtr navi = GetShownNavi(true);
    CDoc& doc = GetCommandDoc();
    if (CPasswordManager* passwords = CPasswordManager::GetInstance()) {
        passwords->SetPassword(navi->m_path, std::wstring());
        // Archives whose prompt was cancelled earlier are forgotten as well, so the reload can ask
        // for them again.
        passwords->ClearCanceledPath();
    }
    // The folders' representative items are looked up again, as their
    // contents may have changed too.
    if (CFolderCaches* caches = GetFolderCaches())
        caches->Remove(doc.GetTargets());
    // Requested last, because the listing runs in the background and has to find the passwords and
    // caches already reset.
    doc.GetListThread()->Request(CListThread::RELOAD);
}

void CCommandSkipEmptyFolder::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    // A reference into the current settings: flipping a copy would switch nothing.
    bool& skip = GetCurrentSetting().UI.SkipEmptyFolder;
    skip = !skip;
}

void RegisterCommandReload(CCommandRegistry& registry)
{
    registry.Slot(kSkipEmptyFolderSlot, ID_SKIP_EMPTY_FOLDER, &MakeSlotCommand<CCommandSkipEmptyFolder>);
    registry.Slot(kReloadSlot, ID_RELOAD, &MakeSlotCommand<CCommandReload>);
}

}  // namespace fvt
