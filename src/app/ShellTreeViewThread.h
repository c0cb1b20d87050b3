#pragma once

#include "foundation/Task.h"
#include "foundation/TaskThreadPool.h"
#include "shell/ShellListTask.h"

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <memory>
#include <vector>

class IShellTreeNodes;

// The tree's listings: one idle-priority worker lists the planned folders,
// the tree applies the finished ones at its timer tick.
class CShellTreeViewThread : public CShellListTaskClient,
                             public CMultiTaskThreadPool<CShellListTask, CMultiTaskThread<CShellListTask, 1, 1, 0>>,
                             public std::enable_shared_from_this<CShellTreeViewThread>
{
public:
    // How long Stop waits for a worker blocked in a shell call before it
    // leaves it to end on its own.
    static constexpr DWORD kStopWaitMilliseconds = 2000;

    explicit CShellTreeViewThread(IShellTreeNodes* tree) : m_tree(tree) {}
    ~CShellTreeViewThread() override = default;

    void SetListClient(CShellListTaskClient* client) { m_listClient = client; }
    bool HasListClient() const { return m_listClient != nullptr; }

    // Cancels the pending listings and ends the worker within the bound; a
    // worker still blocked then ends on its own, its result dropped as stale.
    void Stop();
    void Replan();
    void ApplyFinished();
    std::shared_ptr<CShellListTask> CreateTask(const CItemIDListHandle& folder, bool skip);

    void OnFinished(std::shared_ptr<CShellListTask> task) override;
    int Classify(CShellListTask& task, IShellFolder* folder, LPCITEMIDLIST child) override;
    int OnBegin(CShellListTask& task, const CItemIDListHandle& folder) override;

    bool IsBusy() const { return m_busy; }
    // The last plan left the visible folders unprobed: the tree was hidden.
    bool AreProbesWaiting() const { return m_probesWaiting; }
    CTaskQueue<CShellListTask>& GetFinished() { return m_finished; }

private:
    void Plan(HTREEITEM item, const std::vector<HTREEITEM>& visible, CTaskQueue<CShellListTask>& listings,
              CTaskQueue<CShellListTask>& probes);
    bool Apply(CShellListTask& task, bool& showSelection);

    IShellTreeNodes* m_tree;
    CShellListTaskClient* m_listClient = nullptr;
    CTaskQueue<CShellListTask> m_finished;
    bool m_busy = false;
    bool m_probesWaiting = false;
};

// The pool's own answer for a folder about to be listed or probed.
int DefaultTreeOnBegin(const CItemIDListHandle& folder);
