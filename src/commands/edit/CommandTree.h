#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include "app/FolderView.h"
#include "atl/AtlComPtr.h"
#include "commands/open/CommandOpen.h"
#include "shell/ItemIDList.h"

#include <string>
#include <utility>

class CMsg;
class CShellTreeView;

namespace fvt {

// The active tree when the focus is in the side panel; null otherwise or when
// the current tab has no tree.
CFolderView* FindFocusedSideTree();

// Builds the tree twin of a command on the active tree for this one run and
// runs its body with the caller's message sink; its errors pass to the
// caller. Without an active tree nothing happens and nothing is reported.
template <class TTwin, class... TArgs>
void RunTreeTwin(::CMsg* msg, bool doIt, TArgs&&... args)
{
    if (CFolderView* tree = FindSideTreeView()) {
        TTwin twin(msg, *tree, std::forward<TArgs>(args)...);
        twin.ExecImpl(doIt);
    }
}

}  // namespace fvt

// The item a tree command acts on: the drop-highlighted item (the one a
// context menu or a drag points at), else the selected one; null for none.
HTREEITEM GetCommandTreeItem(const CShellTreeView& tree);
// As above; IDS_SHELL_TREE_NO_SELECTION when the tree has neither.
HTREEITEM GetCommandTreeItemOrThrow(const CShellTreeView& tree);
// The item's absolute list; IDS_FAILED_GET_PATH_FROM_ID_LIST with E_FAIL when
// it has none.
CItemIDList GetTreeItemIDListOrThrow(const CShellTreeView& tree, HTREEITEM item);

// A tree item bound to its parent folder; child points into list.
struct CTreeItemBinding
{
    CItemIDList list;
    ATL::CComPtr<IShellFolder> parent;
    LPCITEMIDLIST child = nullptr;
};
// IDS_FAILED_CREATE_SHELL_FOLDER_OBJECT when the item's parent folder cannot
// be bound.
void BindTreeItem(const CShellTreeView& tree, HTREEITEM item, CTreeItemBinding& binding);
// Asks the parent folder for the capability bits:
// IDS_FAILED_GET_SHELL_ITEM_ATTRIBUTES when the attributes cannot be had,
// missingId when a bit of mask is missing.
void CheckTreeItemAttributes(const CTreeItemBinding& binding, SFGAOF mask, UINT missingId);
// The item's file-system path: IDS_FAILED_GET_PATH_FROM_ID_LIST with E_FAIL
// without a list or a path, with the shell's HRESULT when asking for it fails.
std::wstring GetTreeItemPathOrThrow(const CShellTreeView& tree, HTREEITEM item);
// The folder a tree command pastes or creates into for a path: the path
// itself when it is a directory, else its parent; a trailing separator is
// dropped unless the text is a drive root, and "X:" becomes "X:\".
std::wstring GetTreeItemFolder(const std::wstring& path);
