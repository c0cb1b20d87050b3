/*
 * Opens the folder of one tree item as a location. The registered function builds a command on the
 * stack, sets the history choice and runs it once; ExecImpl turns the item into a path and hands
 * the record to the base class.
 */
#include "commands/open/CommandFolderViewOpen.h"

#include "app/FolderView.h"
#include "commands/table/CommandRegistry.h"
#include "shell/LocationText.h"

namespace fvt {

CCommandFolderViewOpen::CCommandFolderViewOpen(::CMsg* msg, CFolderView& view, HTREEITEM item)
    : CCommandOpen(msg), m_view(view), m_item(item)
{
}

void CCommandFolderViewOpen::ExecImpl(bool doIt)
{
    if (!doIt || !m_item)
        return;
    CItemIDList list;
    m_view.GetItemIDList(m_item, list);
    const std::wstring path = IDListToLocationText(list);
    const CNaviPtr navi = MakeFocusedNavi();
    // The base class scrolls instead of opening only when this index equals the side panel's
    // current tab, so a tree on another tab gets a real open.
    navi->m_sideViewIndex = m_view.GetSideViewIndex();
    navi->Set(path, std::wstring());
    SetNavi(navi);
    CCommandOpen::ExecImpl(doIt);
}

namespace {

// A folder tree's chosen item, opened once through the plain entry.
void RunFolderViewOpen(::CMsg* msg, CFolderView& view, HTREEITEM item, bool recordHistory)
{
    CCommandFolderViewOpen command(msg, view, item);
    command.SetRecordHistory(recordHistory);
    command.::CCommand::Exec(true, false);
}

}  // namespace

void RegisterCommandFolderViewOpen(CCommandRegistry& registry)
{
    registry.Verbs().folderViewOpen = &RunFolderViewOpen;
}

}  // namespace fvt
