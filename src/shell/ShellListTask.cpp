/*
 * Lists one shell folder into separate vectors of files and folders. A run binds the folder,
 * fetches its children one at a time, has each classified by the client or by its attributes, and
 * sorts both vectors if asked. A folder that is skipped, cannot be bound or offers no enumerator
 * ends as an empty listing without an error, whereas a failure during enumeration throws.
 */
#include "shell/ShellListTask.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/shell.h"
#include "shell/ItemIDSort.h"
#include "shell/ShellFolder.h"

namespace {

constexpr SFGAOF kClassifyMask = SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HIDDEN;

}  // namespace

int ClassifyByAttributes(IShellFolder* folder, LPCITEMIDLIST child)
{
    // The mask goes in as the attributes wanted and comes back as those the child has.
    SFGAOF attributes = kClassifyMask;
    if (!folder || FAILED(GetAttributesOfChild(folder, child, attributes)))
        return SHELL_LIST_DROP;
    // Tested before the file case, because a directory on disk carries both SFGAO_FOLDER and
    // SFGAO_FILESYSTEM and must count as a folder.
    if (attributes & (SFGAO_FILESYSANCESTOR | SFGAO_FOLDER))
        return SHELL_LIST_FOLDER;
    return (attributes & SFGAO_FILESYSTEM) ? SHELL_LIST_FILE : SHELL_LIST_DROP;
}

void CShellListTaskClient::OnFinished(std::shared_ptr<CShellListTask>) {}

int CShellListTaskClient::Classify(CShellListTask&, IShellFolder* folder, LPCITEMIDLIST child)
{
    return ClassifyByAttributes(folder, child);
}

int CShellListTaskClient::OnBegin(CShellListTask&, const CItemIDListHandle&)
{
    return 0;
}

// The finish time is stamped first, so the client can already read it when it is notified.
void CShellListTask::NotifyClient()
{
    ::GetSystemTimeAsFileTime(&m_finishTime);
    CTask::NotifyClient();
}

int CShellListTask::Classify(IShellFolder* folder, LPCITEMIDLIST child)
{
    CShellListTaskClient* client = GetClient();
    return client ? client->Classify(*this, folder, child) : ClassifyByAttributes(folder, child);
}

int CShellListTask::OnBegin(const CItemIDListHandle& folder)
{
    CShellListTaskClient* client = GetClient();
    return client ? client->OnBegin(*this, folder) : 0;
}

void CShellListTask::ExecTaskImpl()
{
    // Cleared before any early return, so a repeated run never shows the former folder's items.
    m_files.clear();
    m_folders.clear();
    // With m_skip set the client's OnBegin is not called at all.
    if (m_skip || OnBegin(m_folder) == kShellListSkipFolder)
        return;
    ATL::CComPtr<IShellFolder> folder;
    if (FAILED(BindToFolder(m_folder, folder)))
        return;
    ATL::CComPtr<IEnumIDList> items;
    // S_FALSE without an enumerator: nothing to list.
    if (FAILED(folder->EnumObjects(nullptr, m_flags, &items)) || !items)
        return;
    Enumerate(folder, items);
    // Skipped when enumeration throws, which leaves the items gathered so far in enumeration
    // order.
    if (m_sort) {
        SortItemIDLists(m_files.begin(), m_files.end(), folder);
        SortItemIDLists(m_folders.begin(), m_folders.end(), folder);
    }
}

void CShellListTask::Enumerate(IShellFolder* folder, IEnumIDList* items)
{
    // Checked once before the first fetch and again after each item, so a stop request waits for
    // one item at most.
    CheckTerminated();
    for (;;) {
        // Reset in each round, so a block from an earlier round is never added or freed twice.
        LPITEMIDLIST fetched = nullptr;
        ULONG count = 0;
        const HRESULT hr = items->Next(1, &fetched, &count);
        if (FAILED(hr))
            ThrowErrorHr(IDS_FAILED_ENUMERATE_FOLDER_ITEMS, hr);
        if (fetched && count == 1)
            Add(folder, CItemIDList(fetched));
        else
            ::CoTaskMemFree(fetched);
        // An enumerator that answers S_OK with nothing would loop forever.
        if (hr == S_FALSE || count == 0)
            return;
        CheckTerminated();
    }
}

void CShellListTask::Add(IShellFolder* folder, CItemIDList child)
{
    int kind = SHELL_LIST_DROP;
    CSimpleErr err;
    // A client may throw any exception; it goes on as the system's own.
    InvokeCapturingError(err, [&] { kind = Classify(folder, child); });
    if (err.m_id != 0)
        throw my::CException(err);
    // Any other value, including the initial SHELL_LIST_DROP, leaves the child out of both
    // vectors.
    if (kind == SHELL_LIST_FILE)
        m_files.push_back(std::move(child));
    else if (kind == SHELL_LIST_FOLDER)
        m_folders.push_back(std::move(child));
}
