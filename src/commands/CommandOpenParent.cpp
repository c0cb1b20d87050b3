/*
 * Takes the item selected in the side panel's tree, turns its item id list into location text and
 * lets CCommandOpen open the result. The checks on the selection come before doIt is looked at, so
 * a trial run throws the same errors without opening anything.
 */
#include "commands/CommandOpenParent.h"

#include "app/FolderView.h"
#include "app/SidePanel.h"
#include "app/SideTab.h"
#include "app/TreeViewUtil.h"
#include "shell/LocationText.h"

namespace fvt {

namespace {

constexpr UINT kErrNoSelection = 40050;
constexpr UINT kErrNoParent = 40051;
constexpr UINT kErrNotFile = 53748;

}  // namespace

void CCommandOpenParent::ExecImpl(bool doIt)
{
    CFolderView* tree = FindSideTreeView();
    if (!tree)
        return;
    const HTREEITEM item = tree->GetSelectedItem();
    if (!item)
        throw my::CException(kErrNoSelection);
    // An item at the top of the tree has no parent; the error carries its text.
    if (!tree->GetParentItem(item)) {
        std::wstring text;
        GetTreeItemText(*tree, item, text);
        throw my::CException(kErrNoParent, text);
    }
    if (!doIt)
        return;
    // Placed after the doIt test, so a trial run does not fail because of an opening in progress.
    ThrowIfOpening();
    CItemIDList list;
    tree->GetItemIDList(item, list);
    if (list.IsNull())
        throw my::CException(kErrNotFile);
    const CNaviPtr navi = MakeFocusedNavi();
    navi->SplitPath(IDListToLocationText(list));
    SetNavi(navi);
    CCommandOpen::ExecImpl(doIt);
}

std::shared_ptr<::CCommand> MakeCommandOpenParent(::CMsg* msg)
{
    return std::make_shared<CCommandOpenParent>(msg);
}

}  // namespace fvt
