#pragma once

#include "commands/table/ProgramCommand.h"

class CShellTreeView;

namespace fvt {

// What a paste makes of the clipboard's files: copies (or moves), or links.
enum class PasteKind { Files, Link };

// Copies, moves or links the clipboard's files into the shown folder, or
// into the active tree's item while the side panel has the focus. The probe
// reads the clipboard too, so the menu item is disabled while it holds no
// files or its preferred effect does not permit the action.
class CCommandPaste : public CCommand
{
public:
    // link: make shortcuts instead of copying or moving.
    CCommandPaste(::CMsg* msg, PasteKind kind) : CCommand(msg), m_link(kind == PasteKind::Link) {}

    void ExecImpl(bool doIt) override;

private:
    bool m_link;
};

}  // namespace fvt

// Paste into the tree's command item (a file item: into its folder), built
// for one run.
class CCommandShellTreeViewPaste : public CCommand
{
public:
    CCommandShellTreeViewPaste(::CMsg* msg, CShellTreeView& tree, bool link)
        : CCommand(msg), m_tree(tree), m_link(link)
    {
    }

    void ExecImpl(bool doIt) override;

private:
    CShellTreeView& m_tree;  // not owned
    bool m_link;
};
