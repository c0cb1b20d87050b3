/*
 * Decides which folders of the tree to list, and brings the results back to it. Replan stops the
 * running work, walks the open items and queues two kinds of task: listings that nodes asked for,
 * and probes that find out whether a visible, unlisted folder has children. Finished tasks collect
 * in m_finished until ApplyFinished moves their lists into the nodes, which may call for another
 * plan. m_busy keeps Replan from running while results are being applied.
 */
#include "app/ShellTreeViewThread.h"

#include "app/ShellTreeData.h"
#include "app/ShellTreeNodes.h"
#include "resources/strings/foundation.h"
#include "shell/ShellFolder.h"
#include "shell/ShellPath.h"

#include <algorithm>
#include <vector>

namespace {

// Computers and shares below these are never bound on the tree's behalf.
bool IsBelowNetworkFolder(const CItemIDListHandle& folder)
{
    // Counts of 2 and 3 are one and two levels below the first item. The first item alone, or
    // anything deeper, is not held back here.
    const UINT count = folder.GetItemCount();
    if (count != 2 && count != 3)
        return false;
    const std::wstring first = IDListToShellPath(folder.CloneFirstItem(), SHGDN_FORPARSING | SHGDN_INFOLDER);
    return first == L"::/::{F02C1A0D-BE21-4350-88B0-7367FC96EF3C}"
           || first == L"::/::{B4FB3F98-C1EA-428D-A78A-D1F5659CBA93}";
}

}  // namespace

// Plan reads the answer: 0 probes the folder, 1 leaves it alone, 2 probes it with m_skip set.
int DefaultTreeOnBegin(const CItemIDListHandle& folder)
{
    if (IsBelowNetworkFolder(folder))
        return 1;
    ATL::CComPtr<IShellFolder> parent;
    LPCITEMIDLIST last = nullptr;
    if (FAILED(BindToParent(folder, parent, &last)))
        return 2;
    if (!parent || !last)
        return 1;
    SFGAOF attributes = SFGAO_FOLDER | SFGAO_STREAM;
    // Folder and stream together mark a file that the shell opens like a folder, such as a zip
    // archive.
    if (FAILED(GetAttributesOfChild(parent, last, attributes))
        || (attributes & (SFGAO_FOLDER | SFGAO_STREAM)) == (SFGAO_FOLDER | SFGAO_STREAM))
        return 1;
    std::wstring name;
    if (FAILED(GetDisplayNameOf(parent, last, SHGDN_FORPARSING | SHGDN_INFOLDER, name)))
        return 2;
    return name.find(L':') != std::wstring::npos ? 1 : 0;
}

void CShellTreeViewThread::Stop()
{
    // A worker blocked in a shell call (a network folder) must not freeze the
    // window; the retired worker keeps this pool alive until it ends.
    CancelAndWaitWithin(kStopWaitMilliseconds, shared_from_this());
    // Only work not yet finished is dropped; m_finished keeps its results for the next
    // ApplyFinished.
    GetPending().ClearTasks();
    GetCanceled().ClearTasks();
}

std::shared_ptr<CShellListTask> CShellTreeViewThread::CreateTask(const CItemIDListHandle& folder, bool skip)
{
    auto task = std::make_shared<CShellListTask>();
    task->m_folder.Assign(folder);
    task->m_flags = m_tree->GetListFlags();
    // MergeChildren and ChooseChild both rely on sorted lists.
    task->m_sort = true;
    task->m_skip = skip;
    task->SetClient(this);
    return task;
}

void CShellTreeViewThread::OnFinished(std::shared_ptr<CShellListTask> task)
{
    // The list client hears of every task, also of the terminated ones that the tree ignores
    // below.
    if (m_listClient)
        m_listClient->OnFinished(task);
    // A listing cut short is listed again by the next plan; one that a
    // retired worker finished late may be stale.
    if (task->IsTerminated())
        return;
    m_finished.AddTask(std::move(task));
}

int CShellTreeViewThread::Classify(CShellListTask& task, IShellFolder* folder, LPCITEMIDLIST child)
{
    return m_listClient ? m_listClient->Classify(task, folder, child)
                        : CShellListTaskClient::Classify(task, folder, child);
}

int CShellTreeViewThread::OnBegin(CShellListTask& task, const CItemIDListHandle& folder)
{
    return m_listClient ? m_listClient->OnBegin(task, folder) : DefaultTreeOnBegin(folder);
}

void CShellTreeViewThread::Replan()
{
    // Applying a result changes items and may lead back here; ApplyFinished does its own planning
    // after the last result.
    if (m_busy)
        return;
    Stop();
    const HTREEITEM root = m_tree->GetRootItem();
    if (!root)
        return;
    // Without visible items the plan probes nothing.
    std::vector<HTREEITEM> visible;
    // Remembers that probes were left out because the tree may not probe now.
    m_probesWaiting = !m_tree->CanProbe();
    for (HTREEITEM item = m_probesWaiting ? nullptr : m_tree->GetFirstVisibleItem(); item;
         item = m_tree->GetNextVisibleItem(item))
        visible.push_back(item);
    CTaskQueue<CShellListTask> listings;
    CTaskQueue<CShellListTask> probes;
    Plan(root, visible, listings, probes);
    // Requested listings are queued ahead of probes, which only settle whether a folder shows a
    // button.
    GetPending().AddTasks(listings);
    GetPending().AddTasks(probes);
    StartAll();
}

// Adds tasks for item and, if it is expanded, for its children in turn; nothing below a collapsed
// item is planned.
void CShellTreeViewThread::Plan(HTREEITEM item, const std::vector<HTREEITEM>& visible,
                                CTaskQueue<CShellListTask>& listings, CTaskQueue<CShellListTask>& probes)
{
    const CShellTreeData* node = m_tree->GetNode(item);
    // A requested listing needs no visible item and no answer from OnBegin, unlike a probe.
    if (node && node->Has(CShellTreeData::LIST_REQUESTED)) {
        CItemIDList list;
        m_tree->GetItemIDList(item, list);
        listings.AddTask(CreateTask(list, false));
    } else if (node && node->Has(CShellTreeData::FOLDER) && !node->Has(CShellTreeData::LISTED)
               && std::find(visible.begin(), visible.end(), item) != visible.end()) {
        // The root item has no parent and is never probed.
        if (const HTREEITEM parent = m_tree->GetParentItem(item)) {
            CItemIDList list;
            m_tree->GetItemIDList(parent, list);
            list = list.Combine(node->id);
            auto probe = CreateTask(list, false);
            const int answer = OnBegin(*probe, list);
            if (answer == 0 || answer == 2) {
                probe->m_skip = answer == 2;
                probes.AddTask(std::move(probe));
            }
        }
    }
    if (!m_tree->GetItemState(item, TVIS_EXPANDED))
        return;
    for (HTREEITEM child = m_tree->GetChildItem(item); child; child = m_tree->GetNextSiblingItem(child))
        Plan(child, visible, listings, probes);
}

void CShellTreeViewThread::ApplyFinished()
{
    if (m_busy)
        return;
    m_busy = true;
    // Clears the flag also when Apply throws; otherwise no plan would ever run again.
    struct BusyScope {
        bool& busy;
        ~BusyScope() { busy = false; }
    } scope{m_busy};
    bool showSelection = false;
    bool replan = false;
    // Apply stands on the left of the || so that it runs for each task; the other way round, the
    // first true would skip the rest.
    while (auto task = m_finished.PopTask())
        replan = Apply(*task, showSelection) || replan;
    // Has to be cleared before the call below, or Replan would return at once.
    m_busy = false;
    if (showSelection) {
        if (const HTREEITEM selected = m_tree->GetSelectedItem())
            m_tree->EnsureVisible(selected);
    }
    if (replan && !m_tree->IsSelecting())
        Replan();
}

// True when the node of an expanded item was applied.
bool CShellTreeViewThread::Apply(CShellListTask& task, bool& showSelection)
{
    // A listing the user stopped is incomplete, so the node keeps its old lists and flags.
    if (task.GetErr().m_id == IDS_TERMINATED_BY_USER)
        return false;
    // The tree may have changed since the task was made; a result whose item is gone is dropped.
    const HTREEITEM item = m_tree->FindItem(task.m_folder);
    CShellTreeData* node = item ? m_tree->GetNode(item) : nullptr;
    if (!node)
        return false;
    const bool expanded = m_tree->GetItemState(item, TVIS_EXPANDED) != 0;
    // A failed listing counts as an empty one: the node becomes LISTED with no children and loses
    // its button instead of being tried again with each plan.
    if (task.HasErr()) {
        node->files.clear();
        node->folders.clear();
    } else {
        node->files.swap(task.m_files);
        node->folders.swap(task.m_folders);
    }
    node->flags = (node->flags & ~CShellTreeData::LIST_REQUESTED) | CShellTreeData::LISTED;
    // Only an expanded item has its children merged now. Its new children may be unlisted folders
    // themselves, which is why true asks for another plan.
    m_tree->UpdateChildren(item, expanded);
    if (node->Has(CShellTreeData::SHOW_SELECTION)) {
        node->flags &= ~CShellTreeData::SHOW_SELECTION;
        showSelection = true;
    }
    return expanded;
}
