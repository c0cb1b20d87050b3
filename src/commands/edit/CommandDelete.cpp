/*
 * Deletes files through the shell and starts the renaming of tree items. Each command finds its
 * items, checks that the shell allows the action, and stops there when doIt is false, so a probe
 * changes nothing. The main-view commands pass the work to their tree twins where the tree is
 * meant, and both delete paths end in the same shell operation.
 */
#include "commands/edit/CommandDelete.h"

#include "commands/edit/CommandCutCopy.h"
#include "commands/edit/CommandTree.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/ShownLocation.h"
#include "commands/table/SlotFactory.h"
#include "document/TargetList.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"
#include "resources/strings/document.h"
#include "resources/strings/view.h"
#include "uikit/clipboard_drop/SHFileOperator.h"
#include "view/MainView.h"

namespace {

// The shell deletes to the recycle bin and asks, shows and reports itself.
void DeleteToRecycleBin(::CMsg* msg, HWND owner, CStringList&& paths)
{
    CSHFileOperator operation(owner);
    operation.m_msg = msg;
    operation.m_op = CSHFileOperator::OP_DELETE;
    // Without FOF_ALLOWUNDO the shell would delete the files for good instead of keeping them
    // restorable.
    operation.m_flags = FOF_ALLOWUNDO;
    operation.m_from = std::move(paths);
    operation.Execute();
}

}  // namespace

void CCommandShellTreeViewDelete::ExecImpl(bool doIt)
{
    const HTREEITEM item = GetCommandTreeItemOrThrow(m_tree);
    CTreeItemBinding binding;
    BindTreeItem(m_tree, item, binding);
    CheckTreeItemAttributes(binding, SFGAO_CANDELETE, IDS_ITEM_NOT_ALLOWED_DELETE);
    if (!doIt)
        return;
    // The path is resolved only for a real run, so a probe can pass for an item without a
    // file-system path and the run then throws.
    DeleteToRecycleBin(m_msg, m_tree.m_hWnd, CStringList{GetTreeItemPathOrThrow(m_tree, item)});
}

void CCommandShellTreeViewRename::ExecImpl(bool doIt)
{
    const HTREEITEM item = GetCommandTreeItemOrThrow(m_tree);
    CTreeItemBinding binding;
    BindTreeItem(m_tree, item, binding);
    CheckTreeItemAttributes(binding, SFGAO_CANRENAME, IDS_ITEM_NOT_ALLOWED_RENAME);
    if (doIt)
        m_tree.EditLabel(item);
}

namespace fvt {

void CCommandDelete::ExecImpl(bool doIt)
{
    CheckEditAllowed();
    // The folder variant goes to the tree wherever the focus is; the items variant does so only
    // from the side panel.
    if (m_folder || IsFocusInSidePanel()) {
        RunTreeTwin<CCommandShellTreeViewDelete>(m_msg, doIt);
        return;
    }
    CMainView& view = GetCommandView();
    CTargets targets;
    bool visible = false;
    CollectFileTargets(view, SFGAO_CANDELETE, targets, visible);
    if (!doIt)
        return;
    if (visible && !view.ConfirmVisibleTargets(IDS_CONFIRM_DELETE_VISIBLE, targets.size()))
        return;
    // All paths are collected before the shell starts, so one target without a path stops the
    // command while every file is still there.
    CStringList paths;
    GetTargetPaths(targets, paths);
    const CLoadingPause pause(&view);
    DeleteToRecycleBin(m_msg, GetCommandFrameWindow(), std::move(paths));
}

void CCommandRename::ExecImpl(bool doIt)
{
    CheckEditAllowed();
    // RunTreeTwin looks for a tree without testing the focus and does nothing when there is none,
    // so this check supplies both the focus rule and the error.
    if (!FindFocusedSideTree())
        throw my::CException(IDS_FOLDER_VIEW_NO_FOCUS);
    RunTreeTwin<CCommandShellTreeViewRename>(m_msg, doIt);
}

void RegisterCommandDelete(CCommandRegistry& registry)
{
    registry.Slot(kDeleteSlot, ID_DELETE, &MakeSlotCommand<CCommandDelete, ItemsOrFolder::Items>);
    registry.Slot(kDeleteFolderSlot, ID_DELETE_FOLDER, &MakeSlotCommand<CCommandDelete, ItemsOrFolder::Folder>);
    registry.Slot(kRenameSlot, ID_RENAME, &MakeSlotCommand<CCommandRename>);
}

}  // namespace fvt
