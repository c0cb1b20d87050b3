/*
 * Walks the folder tree one step at a time in depth-first order and lists the folder it lands on.
 * The position is an absolute list, changed in place, plus two parallel stacks that remember the
 * sibling lists already read and the index taken in each. While the stacks hold a level, the top
 * one describes the parent of the current folder. Above the start folder nothing is stored, so
 * there the parent is listed and the child's place is found by binary search. The inner listings
 * run synchronously and use this object as their client, which passes their questions on to the
 * search's own client.
 */
#include "shell/ShellListNextTask.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/shell.h"
#include "shell/ItemIDSort.h"
#include "shell/ShellFolder.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsDesktop(const CItemIDListHandle& list)
{
    return list.IsNull() || list.IsEmpty();
}

// The index of the first folder not ordered before the child in its parent
// (IDS_FAILED_CREATE_SHELL_FOLDER_OBJECT when the parent cannot be bound);
// with past set, the index after the child when the parent lists the child
// itself.
size_t FindSiblingIndex(const CItemIDListHandle& parent, const std::vector<CItemIDList>& folders,
                        const CItemIDListHandle& child, bool past)
{
    ATL::CComPtr<IShellFolder> folder;
    BindToFolderOrThrow(folder, parent);
    // The binary search relies on the folders being sorted, which ListLevel requests. With folders
    // A, C, E and child C the result is 1, or 2 with past set. A child D that is not listed gives
    // 2 either way, so E follows it and C precedes it.
    const auto found = std::lower_bound(folders.begin(), folders.end(), child,
                                        [&folder](const CItemIDList& a, const CItemIDListHandle& b) {
                                            return CompareItemIDsOrdered(folder, a, b) < 0;
                                        });
    // The found folder is already known not to come before the child, so this comparison holds
    // only when the two are equal.
    if (past && found != folders.end() && CompareItemIDsOrdered(folder, child, *found) >= 0)
        return static_cast<size_t>(found - folders.begin()) + 1;
    return static_cast<size_t>(found - folders.begin());
}

}  // namespace

void CShellListNextTaskClient::OnFinished(std::shared_ptr<CShellListNextTask>) {}

int CShellListNextTask::Classify(CShellListTask& task, IShellFolder* folder, LPCITEMIDLIST child)
{
    CShellListNextTaskClient* client = GetClient();
    // Without a client the search falls back on the same attribute rule that a plain listing uses.
    return client ? client->Classify(task, folder, child) : ClassifyByAttributes(folder, child);
}

int CShellListNextTask::OnBegin(CShellListTask& task, const CItemIDListHandle& folder)
{
    CShellListNextTaskClient* client = GetClient();
    return client ? client->OnBegin(task, folder) : 0;
}

void CShellListNextTask::OnFinished(std::shared_ptr<CShellListTask>) {}

void CShellListNextTask::ExecTaskImpl()
{
    if (!m_listTask)
        ThrowInternalError(L"CShellListNextTask has no listing task");
    // Stored levels belong to the previous position, so they must go before the walk restarts from
    // m_start.
    m_indexes.clear();
    m_levels.clear();
    m_current = m_start;
    if (m_step == 0) {
        ListCurrent();
        return;
    }
    // Widened before taking the absolute value, because the magnitude of the smallest int does not
    // fit in an int.
    const long long steps = std::llabs(static_cast<long long>(m_step));
    for (long long counted = 0; counted < steps;) {
        if (m_step < 0)
            FindPrevious(m_current);
        else
            FindNext(m_current);
        ListCurrent();
        // With m_step 2 and following folders holding 0, 3 and 1 files, the count goes 0, 1, 2 and
        // the walk ends on the third. If too few folders qualify, the loop ends through the
        // exception from FindNext or FindPrevious.
        if (!m_skipEmpty || m_listTask->GetFileCount() != 0)
            ++counted;
    }
}

void CShellListNextTask::ListCurrent()
{
    // The same listing task is reused for each candidate, so after the last step it holds the
    // final folder's content.
    m_listTask->SetTerminable(GetParent());
    m_listTask->SetFolder(m_current);
    m_listTask->List();
}

std::shared_ptr<CShellListTask> CShellListNextTask::ListLevel(const CItemIDListHandle& folder)
{
    auto task = std::make_shared<CShellListTask>();
    task->SetParent(GetParent());
    task->SetClient(this);
    task->m_folder.Assign(folder);
    task->m_flags = m_flags;
    task->m_sort = true;
    // Called directly, so the folders are ready on return and errors reach the caller. A folder
    // that cannot be bound gives an empty list and is treated as having no children.
    task->ExecTaskImpl();
    return task;
}

void CShellListNextTask::PushLevel(size_t index, std::shared_ptr<CShellListTask> level)
{
    m_indexes.push_back(index);
    m_levels.push_back(std::move(level));
}

void CShellListNextTask::PopLevel()
{
    m_indexes.pop_back();
    m_levels.pop_back();
}

void CShellListNextTask::FindNext(CItemIDList& current)
{
    std::shared_ptr<CShellListTask> level = ListLevel(current);
    if (!level->m_folders.empty()) {
        // The first child comes right after its parent. It is read before the level is moved into
        // the stack, which leaves the local pointer null.
        current.Append(level->m_folders.front());
        PushLevel(0, std::move(level));
        return;
    }
    for (;;) {
        // Climbing past the last sibling at every level ends here, with the list already reduced
        // to the desktop.
        if (IsDesktop(current))
            ThrowError(IDS_NO_NEXT_FOLDER);
        const CItemIDList child = current.PopLastItem();
        if (!m_levels.empty()) {
            const std::vector<CItemIDList>& siblings = m_levels.back()->m_folders;
            // The stored index moves on even when it runs past the end; that level is then
            // dropped.
            const uint64_t index = ++m_indexes.back();
            if (index < siblings.size()) {
                current.Append(siblings[index]);
                return;
            }
            // This may destroy the listing that siblings refers to, so the reference must not be
            // used afterwards. The next round looks for a sibling of the parent.
            PopLevel();
            continue;
        }
        // Above the start folder: no stored level, so the parent is listed.
        level = ListLevel(current);
        const std::vector<CItemIDList>& siblings = level->m_folders;
        if (siblings.empty())
            continue;
        const size_t index = FindSiblingIndex(current, siblings, child, true);
        if (index < siblings.size()) {
            current.Append(siblings[index]);
            PushLevel(index, std::move(level));
            return;
        }
    }
}

void CShellListNextTask::FindPrevious(CItemIDList& current)
{
    if (IsDesktop(current))
        ThrowError(IDS_NO_PREVIOUS_FOLDER);
    // From here the list names the parent, which is itself the answer when the child has no
    // earlier sibling.
    const CItemIDList child = current.PopLastItem();
    if (!m_levels.empty()) {
        const uint64_t index = m_indexes.back();
        // The first child is preceded by its parent. Dropping the level keeps the top of the stack
        // matched to the shortened list.
        if (index == 0) {
            PopLevel();
            return;
        }
        m_indexes.back() = index - 1;
        current.Append(m_levels.back()->m_folders[index - 1]);
    } else {
        std::shared_ptr<CShellListTask> level = ListLevel(current);
        if (level->m_folders.empty())
            return;
        const size_t bound = FindSiblingIndex(current, level->m_folders, child, false);
        if (bound == 0)
            return;
        current.Append(level->m_folders[bound - 1]);
        PushLevel(bound - 1, std::move(level));
    }
    // The deepest last descendant of the sibling comes just before it.
    for (;;) {
        // With A holding A1 and A2, and B after A, stepping back from B reaches A and then
        // descends to A2.
        std::shared_ptr<CShellListTask> level = ListLevel(current);
        if (level->m_folders.empty())
            return;
        const size_t last = level->m_folders.size() - 1;
        current.Append(level->m_folders[last]);
        PushLevel(last, std::move(level));
    }
}
