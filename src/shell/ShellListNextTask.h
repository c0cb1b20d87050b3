#pragma once

#include "foundation/Task.h"
#include "shell/ItemIDList.h"
#include "shell/ShellListTask.h"

#include <cstdint>
#include <deque>
#include <memory>

class CShellListNextTask;

// The owner of a next-folder search: decides which children are folders
// (as for any listing) and receives the finished search.
class CShellListNextTaskClient : public CShellListTaskClient
{
public:
    using CShellListTaskClient::OnFinished;
    virtual void OnFinished(std::shared_ptr<CShellListNextTask> task);

protected:
    ~CShellListNextTaskClient() = default;
};

// Finds the folder m_step steps after (or before) m_start in depth-first order
// of the namespace, a folder before its children and siblings in their
// parent's order, and leaves its listing in m_listTask. Ends with
// IDS_NO_NEXT_FOLDER past the last folder and IDS_NO_PREVIOUS_FOLDER before
// the desktop.
class CShellListNextTask : public CTask<CShellListNextTask, CShellListNextTaskClient, CSimpleErr>,
                           public CShellListTaskClient
{
public:
    CShellListNextTask() = default;
    virtual ~CShellListNextTask() = default;

    // The inner listings ask the search's own client.
    int Classify(CShellListTask& task, IShellFolder* folder, LPCITEMIDLIST child) override;
    int OnBegin(CShellListTask& task, const CItemIDListHandle& folder) override;
    void OnFinished(std::shared_ptr<CShellListTask> task) override;

    void ExecTaskImpl();

    // One step on an absolute list, in place.
    void FindNext(CItemIDList& current);
    void FindPrevious(CItemIDList& current);
    // The folder's sorted sub-folders, listed on the calling thread.
    std::shared_ptr<CShellListTask> ListLevel(const CItemIDListHandle& folder);

    // A folder whose listing holds no file does not count as a step.
    bool m_skipEmpty = true;
    // Positive forward, negative backward; 0 lists the start folder.
    int m_step = 0;
    CItemIDList m_start;
    // The result once the search ends.
    CItemIDList m_current;
    SHCONTF m_flags = SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN;
    std::shared_ptr<CShellListTaskInterface> m_listTask;

private:
    void ListCurrent();
    void PushLevel(size_t index, std::shared_ptr<CShellListTask> level);
    void PopLevel();

    // Per level below the first known ancestor: the index of the current
    // child in its parent's folder list, and that list's listing. Always of
    // the same length.
    std::deque<uint64_t> m_indexes;
    std::deque<std::shared_ptr<CShellListTask>> m_levels;
};
