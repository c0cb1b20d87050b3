#pragma once

#include "commands/table/CommandRoles.h"
#include "commands/table/ProgramCommand.h"

#include <windows.h>

#include <string>

class CShellTreeView;

// Sets a flag to false when it goes, on every way out.
class CAutoClearFlag
{
public:
    explicit CAutoClearFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CAutoClearFlag() { m_flag = false; }
    CAutoClearFlag(const CAutoClearFlag&) = delete;
    CAutoClearFlag& operator=(const CAutoClearFlag&) = delete;

private:
    bool& m_flag;
};

// Proposes a free name beside or inside m_folderPath, lets the user confirm
// it in the create-file dialog and makes the folder (or, in file mode, the
// empty file). Cancel is no error; an existing folder counts as made.
class CCommandCreateFile : public CCommand
{
public:
    CCommandCreateFile(::CMsg* msg, bool folder) : CCommand(msg), m_folder(folder) {}

    // IDS_FAILED_GET_PATH_FROM_ID_LIST without a path; IDS_INTERNAL_ERROR
    // while the program has no create-file dialog; IDS_FAILED_CREATE_FOLDER
    // (folder) or IDS_FAILED_CREATE_FILE (file) with the path when making
    // fails.
    void ExecImpl(bool doIt) override;

protected:
    bool m_folder;
    std::wstring m_folderPath;
    std::wstring m_ext = L"txt";
    RECT m_anchorRect{};  // screen coordinates of the tree window
    RECT m_itemRect{};  // screen coordinates of the item's text

private:
    // The folder to create in and the proposed name.
    void Propose(std::wstring& folder, std::wstring& name) const;
    // The dialog's answer; false when the user did not confirm.
    bool AskName(std::wstring& name) const;
};

// The create command on the tree's command item, built for one run.
class CCommandShellTreeViewCreateFile : public CCommandCreateFile
{
public:
    CCommandShellTreeViewCreateFile(::CMsg* msg, CShellTreeView& tree, bool folder)
        : CCommandCreateFile(msg, folder), m_tree(tree)
    {
    }

    // IDS_SHELL_TREE_NO_SELECTION without an item,
    // IDS_FAILED_GET_PATH_FROM_ID_LIST when it has no file-system path.
    void ExecImpl(bool doIt) override;

private:
    CShellTreeView& m_tree;  // not owned
};

namespace fvt {

// What a create command makes.
enum class CreateKind { File, Folder };

// The folder tree's "Create folder...": runs only while the side panel has
// the focus (IDS_FOLDER_VIEW_NO_FOCUS otherwise).
class CCommandCreateFile : public CCommand, public IRunningCommand
{
public:
    CCommandCreateFile(::CMsg* msg, CreateKind kind) : CCommand(msg), m_folder(kind == CreateKind::Folder) {}

    void ExecImpl(bool doIt) override;
    // True while a run is under way, its dialog included: the side panel
    // stays open meanwhile.
    bool IsRunning() const override { return m_running; }

private:
    bool m_folder;
    bool m_running = false;
};

}  // namespace fvt
