#pragma once

#include "commands/ProgramCommand.h"
#include "document/Target.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

class CShellTreeView;

namespace fvt {

// Puts the files the user means on the clipboard for the shell: the main
// view's targets, or the active tree's item while the side panel has the
// focus. A cut also writes "Preferred DropEffect" = move and marks what it
// cut until the clipboard changes.
class CCommandCutCopy : public CMainViewCommand
{
public:
    CCommandCutCopy(CMsg* msg, bool cut) : CMainViewCommand(msg), m_cut(cut) {}

    void ExecImpl(bool doIt) override;

private:
    bool m_cut;
};

// The targets a file command acts on: the selection, else the mouse's cell,
// else the visible page when the settings allow (usedVisible then set).
// 40015 without any; the capability check of operation (SFGAO_CAN...) throws
// for a target that lacks it.
void CollectFileTargets(const CMainView& view, SFGAOF operation, CTargets& targets, bool& usedVisible);

}  // namespace fvt

// Cut or Copy of the tree's command item, built for one run.
class CCommandShellTreeViewCutCopy : public CCommand
{
public:
    CCommandShellTreeViewCutCopy(CMsg* msg, CShellTreeView& tree, bool cut) : CCommand(msg), m_tree(tree), m_cut(cut) {}

    // 53747 without an item, 53688 or 53696 when the shell cannot say, 53728
    // or 53729 when the item may not be moved or copied.
    void ExecImpl(bool doIt) override;

private:
    CShellTreeView& m_tree;  // not owned
    bool m_cut;
};

// Hands the data object to the OLE clipboard (53734) and, with flush, lets
// the clipboard keep the data after the object goes (53735).
void SetOleClipboard(IDataObject* data, bool flush);
// Opens the clipboard for the owner and writes "Preferred DropEffect" =
// move; the marking that the caller does afterwards must wait for this,
// since the write itself changes the clipboard.
void WriteCutEffect(HWND owner);
