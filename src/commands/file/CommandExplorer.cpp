/*
 * Opens files and folders in Explorer. The global command does the work from a path or an ID list;
 * the tree, main-view, bookmark and favorite commands only decide what to hand it. With doIt
 * false, each checks that there is something to show and opens nothing.
 */
#include "commands/file/CommandExplorer.h"

#include "archive/FileItem.h"
#include "commands/edit/CommandTree.h"
#include "commands/file/CommandShellOpen.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/SlotFactory.h"
#include "document/Target.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "foundation/ShellExecute.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"
#include "resources/strings/document.h"
#include "resources/strings/shell.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "shell/ShellFolder.h"
#include "uikit/messages/Msg.h"
#include "view/MainView.h"

#include <shlwapi.h>

namespace {

void ExploreFolderPath(::CMsg* msg, const std::wstring& path, bool doIt)
{
    CCommandExplorer explorer(msg, true);
    explorer.m_path = path;
    explorer.ExecImpl(doIt);
}

}  // namespace

void CCommandExplorer::ExecImpl(bool doIt)
{
    // Either source is enough; only when both are empty is there nothing to open.
    if (m_path.empty() && (m_idList.IsNull() || m_idList.IsEmpty()))
        throw my::CException(IDS_ID_LIST_EMPTY);
    if (!doIt)
        return;
    // The path wins over the ID list, which is converted only when no path was set.
    std::wstring path = m_path;
    if (path.empty()) {
        const HRESULT hr = GetPathFromIDList(m_idList, path);
        if (FAILED(hr))
            ThrowErrorHr(IDS_FAILED_GET_PATH_FROM_ID_LIST, hr);
    }
    // A missing path is found only in a real run, so a probe does not fail for it. Any answer but
    // OK ends the command without an error.
    if (!::PathFileExistsW(path.c_str())) {
        if (m_msg->ShowString(IDS_CONFIRM_OPEN_NEAREST_FOLDER, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return;
        path = GetNearestExistingPath(path);
    }
    // Tested after the path may have been replaced above. A directory is opened itself when
    // m_openFolder is set; anything else is shown selected in its folder.
    if (m_openFolder && ::PathIsDirectoryW(path.c_str()))
        ShellExecuteOpen(path, L"");
    else
        OpenFolderSelectingItem(path);
}

void CCommandShellTreeViewExplorer::ExecImpl(bool doIt)
{
    const std::wstring path = GetTreeItemPathOrThrow(m_tree, GetCommandTreeItemOrThrow(m_tree));
    // Stricter than the base command: a missing path is refused at once, in a probe too, so the
    // offer of the nearest folder normally does not come up for a tree item.
    if (!::PathFileExistsW(path.c_str()))
        throw my::CException(IDS_SHELL_TREE_SELECTION_NOT_FILE);
    if (!doIt)
        return;
    // Leaves the path as the only source for the base command. The call below names the base class
    // because a plain ExecImpl would call this method again.
    m_idList.Free();
    m_path = path;
    CCommandExplorer::ExecImpl(true);
}

namespace fvt {

void CCommandExplorer::ExecImpl(bool doIt)
{
    if (m_folder || IsFocusInSidePanel()) {
        RunTreeTwin<CCommandShellTreeViewExplorer>(m_msg, doIt);
        return;
    }
    const CMainView& view = GetCommandView();
    CTargets targets;
    if (!view.GetFocusedTargets(targets))
        throw my::CException(IDS_NO_SELECTION);
    // The order matters: a probe returns before the user could be asked about the number of
    // targets.
    if (!doIt || !CQueryMsg(*m_msg).ConfirmExploreFiles(targets.size()))
        return;
    // One Explorer command per target. The leading :: picks the global class; without it the name
    // would mean this class in fvt. A target without m_item supplies no ID list and so fails the
    // global command's empty check.
    for (const CTargetPtr& target : targets) {
        ::CCommandExplorer explorer(m_msg, true);
        if (target->m_item)
            explorer.m_idList = target->m_item->GetIDList();
        explorer.ExecImpl(true);
    }
}

void CCommandExplorerBookmark::ExecImpl(bool doIt)
{
    // An empty path in the settings makes the probe throw IDS_ID_LIST_EMPTY, as no ID list is
    // supplied here.
    ExploreFolderPath(m_msg, GetCurrentSetting().System.BookmarkPath, doIt);
}

void CCommandExplorerFavorite::ExecImpl(bool doIt)
{
    ExploreFolderPath(m_msg, GetCurrentSetting().System.FavoritePath, doIt);
}

void RegisterCommandExplorer(CCommandRegistry& registry)
{
    registry.Slot(kExplorerSlot, ID_EXPLORER, &MakeSlotCommand<CCommandExplorer, ItemsOrFolder::Items>);
    registry.Slot(kExplorerFolderSlot, ID_EXPLORER_FOLDER, &MakeSlotCommand<CCommandExplorer, ItemsOrFolder::Folder>);
    registry.Slot(kExplorerBookmarkSlot, ID_EXPLORER_BOOKMARK, &MakeSlotCommand<CCommandExplorerBookmark>);
    registry.Slot(kExplorerFavoriteSlot, ID_EXPLORER_FAVORITE, &MakeSlotCommand<CCommandExplorerFavorite>);
}

}  // namespace fvt
