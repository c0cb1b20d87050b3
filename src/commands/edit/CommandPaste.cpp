/*
 * Pastes the clipboard's files into a folder, as files or as links. The destination is the shown
 * folder or, with the focus in the side panel, the folder of the tree's command item. Both routes
 * resolve the destination and load the clipboard in a probe too; doIt decides only whether the
 * operation runs.
 */
#include "commands/edit/CommandPaste.h"

#include "commands/edit/CommandCutCopy.h"
#include "commands/edit/CommandTree.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/SlotFactory.h"
#include "document/Navi.h"
#include "foundation/ErrorGuard.h"
#include "resources/CommandIds.h"
#include "resources/strings/shell.h"
#include "resources/strings/view.h"
#include "shell/ShellFolder.h"
#include "uikit/clipboard_drop/SHFileOperator.h"

namespace {

// Fills the operator from the clipboard even for a probe, so that the
// probe fails exactly when the paste would.
void PasteInto(::CMsg* msg, HWND owner, const std::wstring& destination, bool link, bool doIt)
{
    CSHFileOperator paste(owner);
    paste.m_msg = msg;
    paste.SetFromClipboard(destination, link);
    if (doIt)
        paste.Execute();
}

}  // namespace

void CCommandShellTreeViewPaste::ExecImpl(bool doIt)
{
    const HTREEITEM item = GetCommandTreeItemOrThrow(m_tree);
    const std::wstring folder = GetTreeItemFolder(GetTreeItemPathOrThrow(m_tree, item));
    // An empty destination is refused here, before the clipboard is read.
    if (folder.empty())
        ThrowErrorHr(IDS_FAILED_GET_PATH_FROM_ID_LIST, E_FAIL);
    PasteInto(m_msg, m_tree.m_hWnd, folder, m_link, doIt);
}

namespace fvt {

void CCommandPaste::ExecImpl(bool doIt)
{
    // Comes first, so disabled editing blocks pasting into the tree as well as into the shown
    // folder.
    CheckEditAllowed();
    if (IsFocusInSidePanel()) {
        RunTreeTwin<CCommandShellTreeViewPaste>(m_msg, doIt, m_link);
        return;
    }
    const CNaviPtr current = CNavi::GetCurrent(true);
    if (!current)
        throw my::CException(IDS_NO_LAYOUT);
    // Throws in a probe too, so a shown location that has no file-system path refuses the paste
    // before the clipboard is read.
    const std::wstring destination = GetPathFromIDListOrThrow(current->ToItemIDList(true));
    PasteInto(m_msg, GetCommandFrameWindow(), destination, m_link, doIt);
}

void RegisterCommandPaste(CCommandRegistry& registry)
{
    registry.Slot(kPasteSlot, ID_EDIT_PASTE, &MakeSlotCommand<CCommandPaste, PasteKind::Files>);
    registry.Slot(kPasteLinkSlot, ID_EDIT_PASTE_LINK, &MakeSlotCommand<CCommandPaste, PasteKind::Link>);
}

}  // namespace fvt
