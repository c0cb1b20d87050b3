#pragma once

#include "foundation/Task.h"
#include "shell/ItemIDList.h"

#include <shlobj.h>

#include <memory>
#include <vector>

class CShellListTask;

// How a child of a listed folder is taken.
enum ShellListClass : int {
    SHELL_LIST_DROP = 0,
    SHELL_LIST_FILE = 1,
    SHELL_LIST_FOLDER = 2,
};

// OnBegin's answer that leaves the folder unlisted.
constexpr int kShellListSkipFolder = 2;

// Folders and file-system ancestors (a zip the shell shows as a folder
// among them) are folders, other file-system items files, the rest dropped.
int ClassifyByAttributes(IShellFolder* folder, LPCITEMIDLIST child);

// The owner of listing tasks. Classify and OnBegin run on the listing
// thread, and so does OnFinished when a thread notifies.
class CShellListTaskClient
{
public:
    virtual void OnFinished(std::shared_ptr<CShellListTask> task);
    // A ShellListClass value for one child, relative to the folder.
    virtual int Classify(CShellListTask& task, IShellFolder* folder, LPCITEMIDLIST child);
    // kShellListSkipFolder leaves the folder unlisted.
    virtual int OnBegin(CShellListTask& task, const CItemIDListHandle& folder);

protected:
    ~CShellListTaskClient() = default;
};

// Lists one shell folder into its files and its sub-folders, each a
// one-item list relative to the folder. A folder that cannot be bound or
// enumerated gives empty lists without an error.
class CShellListTask : public CTask<CShellListTask, CShellListTaskClient, CSimpleErr>
{
public:
    CShellListTask() = default;
    virtual ~CShellListTask() = default;

    // Stamps m_finishTime, then hands the task to its client.
    void NotifyClient() override;
    virtual int Classify(IShellFolder* folder, LPCITEMIDLIST child);
    virtual int OnBegin(const CItemIDListHandle& folder);

    // Clears the previous result first. Throws
    // IDS_FAILED_ENUMERATE_FOLDER_ITEMS when the enumeration fails,
    // IDS_TERMINATED_BY_USER when cancelled, and whatever Classify throws;
    // what was classified before stays in the lists.
    void ExecTaskImpl();

    // Absolute; empty lists the desktop.
    CItemIDList m_folder;
    SHCONTF m_flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;
    // Both lists in the folder's own order.
    bool m_sort = true;
    bool m_skip = false;
    std::vector<CItemIDList> m_files;
    std::vector<CItemIDList> m_folders;
    // UTC time at which the task was handed to its client.
    FILETIME m_finishTime{};

private:
    void Enumerate(IShellFolder* folder, IEnumIDList* items);
    void Add(IShellFolder* folder, CItemIDList child);
};

// A listing that another search drives folder by folder, synchronously on
// the caller's thread.
class CShellListTaskInterface
{
public:
    virtual ~CShellListTaskInterface() = default;

    virtual void SetTerminable(const CTerminable* parent) = 0;
    virtual void SetFolder(const CItemIDListHandle& folder) = 0;
    virtual void List() = 0;
    virtual int GetCount() = 0;
    // The entries of the last List that are not folders.
    virtual int GetFileCount() { return GetCount(); }
};
