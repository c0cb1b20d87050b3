#pragma once

#include "shell/ShellListNextTask.h"
#include "shell/ShellListTask.h"

#include <shlobj.h>

namespace fvt {

// Decides, while a shell folder is enumerated, which children are files,
// which are folders and which are left out: hidden items never show;
// archives, and shortcuts some archiver opens, count as folders. Immutable
// once made, so one instance serves every thread.
class CListTaskChecker : public CShellListNextTaskClient
{
public:
    explicit CListTaskChecker(bool foldersOnly) : m_foldersOnly(foldersOnly) {}

    // The folder archiver's: every file is an item of the folder.
    static CListTaskChecker& GetItemChecker();
    // The next-folder search's and the side panel trees': folders only.
    static CListTaskChecker& GetFolderChecker();

    // A ShellListClass value; shell failures drop the child. The registry's
    // errors propagate to the enumerating task.
    int Classify(CShellListTask& task, IShellFolder* folder, LPCITEMIDLIST child) override;
    // kShellListSkipFolder for a folder that is not to be enumerated (one
    // that is also a file stream, or one the shell cannot name); never
    // throws.
    int OnBegin(CShellListTask& task, const CItemIDListHandle& folder) override;

    bool IsFoldersOnly() const { return m_foldersOnly; }

private:
    const bool m_foldersOnly;
};

}  // namespace fvt
