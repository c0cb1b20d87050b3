/*
 * Finds the tree item a command acts on and answers what the commands need to know about it: its
 * ID list, parent folder, capabilities, path and paste folder. The throwing helpers turn a missing
 * item or a shell failure into a message, so callers can chain them without checks of their own.
 */
#include "commands/edit/CommandTree.h"

#include "app/FolderView.h"
#include "commands/open/CommandOpen.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "resources/strings/commands.h"
#include "resources/strings/shell.h"
#include "shell/ShellFolder.h"

#include <shlwapi.h>

namespace fvt {

CFolderView* FindFocusedSideTree()
{
    return IsFocusInSidePanel() ? FindSideTreeView() : nullptr;
}

}  // namespace fvt

HTREEITEM GetCommandTreeItem(const CShellTreeView& tree)
{
    const HTREEITEM highlighted = tree.GetDropHilightItem();
    return highlighted ? highlighted : tree.GetSelectedItem();
}

HTREEITEM GetCommandTreeItemOrThrow(const CShellTreeView& tree)
{
    const HTREEITEM item = GetCommandTreeItem(tree);
    if (!item)
        throw my::CException(IDS_SHELL_TREE_NO_SELECTION);
    return item;
}

CItemIDList GetTreeItemIDListOrThrow(const CShellTreeView& tree, HTREEITEM item)
{
    CItemIDList list;
    tree.GetItemIDList(item, list);
    if (list.IsNull() || list.IsEmpty())
        ThrowErrorHr(IDS_FAILED_GET_PATH_FROM_ID_LIST, E_FAIL);
    return list;
}

void BindTreeItem(const CShellTreeView& tree, HTREEITEM item, CTreeItemBinding& binding)
{
    // The list is filled first because child will point into it; keep the binding alive and its
    // list unchanged while child is in use.
    tree.GetItemIDList(item, binding.list);
    BindToParentOrThrow(binding.list, binding.parent, &binding.child);
}

void CheckTreeItemAttributes(const CTreeItemBinding& binding, SFGAOF mask, UINT missingId)
{
    // The value goes in as the request and comes back as the answer, which may hold other bits.
    // With SFGAO_CANDELETE (0x20) asked, 0x30 passes, while 0x10 masks to 0 and throws.
    SFGAOF granted = mask;
    GetAttributesOfChildOrThrow(binding.parent, binding.child, granted);
    if ((granted & mask) != mask)
        throw my::CException(missingId);
}

std::wstring GetTreeItemPathOrThrow(const CShellTreeView& tree, HTREEITEM item)
{
    const CItemIDList list = GetTreeItemIDListOrThrow(tree, item);
    std::wstring path;
    const HRESULT hr = GetPathFromIDList(list, path);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_GET_PATH_FROM_ID_LIST, hr);
    // The call can succeed and still give no text, so an empty path is an error of its own.
    if (path.empty())
        ThrowErrorHr(IDS_FAILED_GET_PATH_FROM_ID_LIST, E_FAIL);
    return path;
}

std::wstring GetTreeItemFolder(const std::wstring& path)
{
    std::wstring folder = path;
    // This test is also false for a path that no longer exists, which is then treated like a file
    // and cut back to its parent.
    if (!::PathIsDirectoryW(folder.c_str())) {
        std::wstring name;
        SplitFileName(folder, name);
    }
    RemovePathSeparator(folder);
    // A bare "C:" means the current directory on that drive, not its root, so "C:\a.txt" has to
    // end as "C:\".
    if (!folder.empty() && folder.back() == L':')
        folder += L'\\';
    return folder;
}
