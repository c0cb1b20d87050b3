#pragma once

#include "archive/Archiver.h"
#include "foundation/Task.h"
#include "shell/ItemIDList.h"
#include "shell/ShellListTask.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

namespace fvt {

class CListTask;
class CTarget;

// Would receive finished listings; nothing in the program implements it, so
// a listing's client stays empty.
class CListTaskClient
{
public:
    virtual void OnFinished(std::shared_ptr<CListTask> task) = 0;

protected:
    ~CListTaskClient() = default;
};

// Reads one new target's image information into its image cache, on the
// listing's thread; flags are LoadTaskFlags. A file that cannot be read may
// throw: the listing then records the error in that target's information
// and goes on. Throws IDS_TERMINATED_BY_USER when the canceller stops it.
using ListInfoReader = std::function<void(CTarget& target, INT32 flags, const CTerminable* canceller)>;

// The reader of every listing; an empty one puts back the default, which
// runs a load task on the listing's thread. Set only while no listing runs
// (tests set the information directly this way).
void SetListInfoReader(ListInfoReader reader);

// Turns one place (folder, archive, shortcut, shell location) into new
// targets in name order, through the archiver the registry finds for it.
// Runs synchronously on the calling thread: the list thread's body, or a
// step of the next-folder search. The targets belong to that thread until
// the task has finished.
class CListTask : public CTask<CListTask, CListTaskClient, CSimpleErr>, public CShellListTaskInterface
{
public:
    CListTask() = default;
    ~CListTask() override = default;

    void SetTerminable(const CTerminable* parent) override { SetParent(parent); }
    void SetFolder(const CItemIDListHandle& folder) override { m_folder.Assign(folder); }
    // Throws what ExecTaskImpl throws.
    void List() override { ExecTaskImpl(); }
    int GetCount() override;
    // Throws IDS_CAST_ERROR past the range of int.
    int GetFileCount() override;

    // Fills m_targets. Throws IDS_INTERNAL_ERROR while the previous targets
    // still hold textures, IDS_UNKNOWN_ARCHIVE_TYPE when no archiver takes the
    // place, IDS_TERMINATED_BY_USER when the parent stops it, and the
    // archiver's errors; what was built before an error stays in m_targets.
    void ExecTaskImpl();

    // LoadTaskFlags of the information read after sorting; 0 reads none.
    INT32 m_needInfo = 0;
    // Absolute.
    CItemIDList m_folder;
    std::vector<std::shared_ptr<CTarget>> m_targets;

private:
    void BuildTargets(const CFileItemList& items);
    void ReadInfos();
};

}  // namespace fvt
