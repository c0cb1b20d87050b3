#pragma once

#include "commands/table/ProgramCommand.h"
#include "document/Target.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

class CShellTreeView;

namespace fvt {

// Whether the files move (cut) or stay (copy) when they are pasted.
enum class ClipboardVerb { Copy, Cut };

// Puts the files the user means on the clipboard for the shell: the main
// view's targets, or the active tree's item while the side panel has the
// focus. A cut also writes "Preferred DropEffect" = move and marks what it
// cut until the clipboard changes.
class CCommandCutCopy : public CMainViewCommand
{
public:
    CCommandCutCopy(::CMsg* msg, ClipboardVerb verb) : CMainViewCommand(msg), m_cut(verb == ClipboardVerb::Cut) {}

    void ExecImpl(bool doIt) override;

private:
    bool m_cut;
};

// The targets a file command acts on: the selection, else the mouse's cell,
// else the visible page when the settings allow (usedVisible then set).
// IDS_NO_SELECTION without any; the capability check of operation
// (SFGAO_CAN...) throws for a target that lacks it.
void CollectFileTargets(const CMainView& view, SFGAOF operation, CTargets& targets, bool& usedVisible);

}  // namespace fvt

// Cut or Copy of the tree's command item, built for one run.
class CCommandShellTreeViewCutCopy : public CCommand
{
public:
    CCommandShellTreeViewCutCopy(::CMsg* msg, CShellTreeView& tree, bool cut)
        : CCommand(msg), m_tree(tree), m_cut(cut)
    {
    }

    // IDS_SHELL_TREE_NO_SELECTION without an item,
    // IDS_FAILED_CREATE_SHELL_FOLDER_OBJECT or
    // IDS_FAILED_GET_SHELL_ITEM_ATTRIBUTES when the shell cannot say,
    // IDS_ITEM_NOT_ALLOWED_MOVE or IDS_ITEM_NOT_ALLOWED_COPY when the item may
    // not be moved or copied.
    void ExecImpl(bool doIt) override;

private:
    CShellTreeView& m_tree;  // not owned
    bool m_cut;
};

// Hands the data object to the OLE clipboard
// (IDS_FAILED_SET_CLIPBOARD_OLE_DATA) and, with flush, lets the clipboard keep
// the data after the object goes (IDS_FAILED_FLUSH_CLIPBOARD_OLE_DATA).
void SetOleClipboard(IDataObject* data, bool flush);
// Opens the clipboard for the owner and writes "Preferred DropEffect" =
// move; the marking that the caller does afterwards must wait for this,
// since the write itself changes the clipboard.
void WriteCutEffect(HWND owner);
