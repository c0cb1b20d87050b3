#pragma once

#include "commands/table/ProgramCommand.h"
#include "shell/ItemIDList.h"

#include <string>

class CShellTreeView;

// Shows one item in an explorer window: a folder itself (with
// m_openFolder), anything else in its folder with the item selected. A path
// that no longer exists may open its nearest existing ancestor instead.
class CCommandExplorer : public CCommand
{
public:
    explicit CCommandExplorer(::CMsg* msg, bool openFolder = true) : CCommand(msg), m_openFolder(openFolder) {}

    // IDS_ID_LIST_EMPTY without a path or list,
    // IDS_FAILED_GET_PATH_FROM_ID_LIST when the list has no path,
    // IDS_FAILED_SHELL_EXECUTE when the shell cannot start.
    void ExecImpl(bool doIt) override;

    bool m_openFolder;
    CItemIDList m_idList;  // used when m_path is empty
    std::wstring m_path;
};

// The explorer on the tree's command item, built for one run.
class CCommandShellTreeViewExplorer : public CCommandExplorer
{
public:
    CCommandShellTreeViewExplorer(::CMsg* msg, CShellTreeView& tree) : CCommandExplorer(msg, true), m_tree(tree) {}

    // IDS_SHELL_TREE_NO_SELECTION without an item,
    // IDS_FAILED_GET_PATH_FROM_ID_LIST without a path,
    // IDS_SHELL_TREE_SELECTION_NOT_FILE when the path does not exist.
    void ExecImpl(bool doIt) override;

private:
    CShellTreeView& m_tree;  // not owned
};

namespace fvt {

// "Open by explorer" on the focused or selected targets, or (folder, or the
// focus in the side panel) on the active tree's item.
class CCommandExplorer : public CMainViewCommand
{
public:
    CCommandExplorer(::CMsg* msg, ItemsOrFolder target) : CMainViewCommand(msg), m_folder(target == ItemsOrFolder::Folder) {}

    void ExecImpl(bool doIt) override;

private:
    bool m_folder;
};

// Opens the bookmark folder of the System settings; IDS_ID_LIST_EMPTY when it
// is not set.
class CCommandExplorerBookmark : public CCommand
{
public:
    using CCommand::CCommand;

    void ExecImpl(bool doIt) override;
};

// Opens the favorite folder of the System settings; IDS_ID_LIST_EMPTY when it
// is not set.
class CCommandExplorerFavorite : public CCommand
{
public:
    using CCommand::CCommand;

    void ExecImpl(bool doIt) override;
};

}  // namespace fvt
