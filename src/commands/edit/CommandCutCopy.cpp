/*
 * Puts files on the OLE clipboard for a cut or a copy, taken from the main view's targets or,
 * while the side panel has the focus, from one tree item. Both paths check the shell's move or
 * copy capability first, so a call with doIt false throws the same refusals without touching the
 * clipboard. A real run keeps a fixed order: set the data object, flush it, then for a cut write
 * the drop effect and mark the items last.
 */
#include "commands/edit/CommandCutCopy.h"

#include "commands/edit/CommandTree.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/ShownLocation.h"
#include "commands/table/SlotFactory.h"
#include "document/Doc.h"
#include "document/TargetList.h"
#include "foundation/ErrorGuard.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"
#include "resources/strings/document.h"
#include "resources/strings/view.h"
#include "shell/Clipboard.h"
#include "shell/ShellFolder.h"
#include "view/MainView.h"

#include <ole2.h>

void SetOleClipboard(IDataObject* data, bool flush)
{
    HRESULT hr = ::OleSetClipboard(data);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_SET_CLIPBOARD_OLE_DATA, hr);
    if (!flush)
        return;
    // Flushing renders the data into the clipboard and releases the object, so callers may let
    // their pointer go as soon as this returns.
    hr = ::OleFlushClipboard();
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_FLUSH_CLIPBOARD_OLE_DATA, hr);
}

void WriteCutEffect(HWND owner)
{
    // Must follow SetOleClipboard: OleSetClipboard empties the clipboard, so an effect written
    // before it would be lost.
    const CClipboardOpener clipboard(owner, true);
    SetPreferredDropEffect(DROPEFFECT_MOVE);
}

void CCommandShellTreeViewCutCopy::ExecImpl(bool doIt)
{
    const HTREEITEM item = GetCommandTreeItemOrThrow(m_tree);
    CTreeItemBinding binding;
    BindTreeItem(m_tree, item, binding);
    if (m_cut)
        CheckTreeItemAttributes(binding, SFGAO_CANMOVE, IDS_ITEM_NOT_ALLOWED_MOVE);
    else
        CheckTreeItemAttributes(binding, SFGAO_CANCOPY, IDS_ITEM_NOT_ALLOWED_COPY);
    if (!doIt)
        return;
    ATL::CComPtr<IDataObject> data;
    GetChildrenDataObjectOrThrow(binding.parent, {binding.child}, data);
    SetOleClipboard(data, true);
    if (!m_cut)
        return;
    WriteCutEffect(::GetAncestor(m_tree.m_hWnd, GA_ROOT));
    // Marked only now: the clipboard's own change notices above would clear it.
    m_tree.SetCutItem(item);
}

namespace fvt {

void CollectFileTargets(const CMainView& view, SFGAOF operation, CTargets& targets, bool& usedVisible)
{
    if (!view.GetSelectedTargets(targets, usedVisible))
        throw my::CException(IDS_NO_SELECTION);
    CheckTargetsAllowed(targets, operation);
}

void CCommandCutCopy::ExecImpl(bool doIt)
{
    // Checked before the focus test so that it covers the tree as well. A copy leaves the files in
    // place and needs no edit permission.
    if (m_cut)
        CheckEditAllowed();
    if (IsFocusInSidePanel()) {
        RunTreeTwin<CCommandShellTreeViewCutCopy>(m_msg, doIt, m_cut);
        return;
    }
    CMainView& view = GetCommandView();
    CTargets targets;
    bool visible = false;
    CollectFileTargets(view, m_cut ? SFGAO_CANMOVE : SFGAO_CANCOPY, targets, visible);
    if (!doIt)
        return;
    // Asked only when the targets came from the visible page and not from a choice of the user;
    // declining ends the command without an error.
    if (visible
        && !view.ConfirmVisibleTargets(m_cut ? IDS_CONFIRM_CUT_VISIBLE : IDS_CONFIRM_COPY_VISIBLE, targets.size()))
        return;
    const CLoadingPause pause(&view);
    ATL::CComPtr<IDataObject> data;
    CreateTargetsDataObject(targets, data);
    SetOleClipboard(data, true);
    if (!m_cut)
        return;
    WriteCutEffect(GetCommandFrameWindow());
    // Marked only now: the clipboard's own change notices above would clear it.
    GetCommandDoc().SetCutTargets(targets);
}

void RegisterCommandCutCopy(CCommandRegistry& registry)
{
    registry.Slot(kCutSlot, ID_EDIT_CUT, &MakeSlotCommand<CCommandCutCopy, ClipboardVerb::Cut>);
    registry.Slot(kCopySlot, ID_EDIT_COPY, &MakeSlotCommand<CCommandCutCopy, ClipboardVerb::Copy>);
}

}  // namespace fvt
