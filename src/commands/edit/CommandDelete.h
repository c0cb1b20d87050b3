#pragma once

#include "commands/table/ProgramCommand.h"

class CShellTreeView;

namespace fvt {

// Sends the main view's targets, or the active tree's item, to the recycle
// bin through the shell, which asks its own questions and shows its own
// progress and errors.
class CCommandDelete : public CMainViewCommand
{
public:
    // folder: always the tree's item ("Delete folder", also from the view).
    CCommandDelete(::CMsg* msg, ItemsOrFolder target) : CMainViewCommand(msg), m_folder(target == ItemsOrFolder::Folder) {}

    // IDS_EDIT_DISABLED_BY_SETTINGS while editing is off, IDS_NO_SELECTION
    // without targets, IDS_ITEM_NOT_ALLOWED_DELETE when a target may not be
    // deleted, IDS_FAILED_GET_PATH_FROM_ID_LIST when one has no file-system
    // path.
    void ExecImpl(bool doIt) override;

private:
    bool m_folder;
};

// Starts the in-place editing of the active tree's item name; the view has
// no rename (IDS_FOLDER_VIEW_NO_FOCUS "Folder view has no focus").
class CCommandRename : public CCommand
{
public:
    using CCommand::CCommand;

    void ExecImpl(bool doIt) override;
};

}  // namespace fvt

// Delete of the tree's command item, built for one run.
class CCommandShellTreeViewDelete : public CCommand
{
public:
    CCommandShellTreeViewDelete(::CMsg* msg, CShellTreeView& tree) : CCommand(msg), m_tree(tree) {}

    void ExecImpl(bool doIt) override;

private:
    CShellTreeView& m_tree;  // not owned
};

// Rename of the tree's command item, built for one run:
// IDS_ITEM_NOT_ALLOWED_RENAME for an item the shell does not let rename (a
// drive root).
class CCommandShellTreeViewRename : public CCommand
{
public:
    CCommandShellTreeViewRename(::CMsg* msg, CShellTreeView& tree) : CCommand(msg), m_tree(tree) {}

    void ExecImpl(bool doIt) override;

private:
    CShellTreeView& m_tree;  // not owned
};
