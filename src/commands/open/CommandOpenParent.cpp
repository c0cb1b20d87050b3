/*
 * Goes one level up from the folder selected in the side panel's tree. ExecImpl checks the tree,
 * the selection and its parent item, which is as far as a probe gets; a real run then splits the
 * selection's path into folder and item for the base class.
 */
#include "commands/open/CommandOpenParent.h"

#include "app/FolderView.h"
#include "app/TreeViewUtil.h"
#include "commands/table/CommandRegistry.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"
#include "shell/LocationText.h"

namespace fvt {

void CCommandOpenParent::ExecImpl(bool doIt)
{
    CFolderView* tree = FindSideTreeView();
    if (!tree)
        return;
    const HTREEITEM item = tree->GetSelectedItem();
    if (!item)
        throw my::CException(IDS_FOLDER_VIEW_NO_SELECTION);
    // The tree is asked for the parent, not the path, so a root item is refused whatever its path
    // looks like.
    if (!tree->GetParentItem(item)) {
        std::wstring text;
        GetTreeItemText(*tree, item, text);
        throw my::CException(IDS_NO_PARENT, text);
    }
    if (!doIt)
        return;
    ThrowIfOpening();
    CItemIDList list;
    tree->GetItemIDList(item, list);
    if (list.IsNull())
        throw my::CException(IDS_SHELL_TREE_SELECTION_NOT_FILE);
    const CNaviPtr navi = MakeFocusedNavi();
    navi->SplitPath(IDListToLocationText(list));
    SetNavi(navi);
    CCommandOpen::ExecImpl(doIt);
}

std::shared_ptr<::CCommand> MakeCommandOpenParent(::CMsg* msg)
{
    return std::make_shared<CCommandOpenParent>(msg);
}

void RegisterCommandOpenParent(CCommandRegistry& registry)
{
    registry.Slot(kOpenParentSlot, ID_OPEN_PARENT, &MakeCommandOpenParent);
}

}  // namespace fvt
