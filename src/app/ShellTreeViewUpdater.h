#pragma once

#include "foundation/DirectoryMonitor.h"
#include "foundation/Idle.h"

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IShellTreeNodes;

// Keeps the tree in step with the disk: watches the folders of the root, the
// expanded items and the selection, and once the notifications settle marks
// the nodes of the changed folders for listing.
class CShellTreeViewUpdater
{
public:
    static constexpr DWORD kNotifyFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME
                                           | FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_LAST_WRITE;
    static constexpr DWORD kLongestWaitMs = 5000;

    explicit CShellTreeViewUpdater(IShellTreeNodes* tree);

    void UpdateWatchList();
    void OnTimer(DWORD now);
    void ApplyChanges();
    void Stop();

    const std::vector<std::wstring>& GetWatchPaths() const { return m_watchPaths; }
    CDirectoryMonitor& GetMonitor() { return *m_monitor; }

private:
    // What one pass over a burst of changes learnt of the tree, which it
    // does not change: each item's path and each child looked up by name.
    // Many changed paths share their folders, and every lookup asks the
    // shell.
    struct CLookup
    {
        struct CItemPath
        {
            std::wstring path;  // no trailing backslash; empty for a virtual folder
            bool desktop = false;
        };
        std::map<HTREEITEM, CItemPath> items;
        std::map<std::pair<HTREEITEM, std::wstring>, HTREEITEM> children;  // names in lower case
    };

    void CollectWatchPaths(HTREEITEM item, bool start, std::vector<std::wstring>& paths) const;
    void FindItemsByPath(HTREEITEM item, const std::wstring& path, std::vector<HTREEITEM>& items,
                         CLookup& lookup) const;
    const CLookup::CItemPath& GetItemPath(HTREEITEM item, CLookup& lookup) const;
    HTREEITEM FindChildByPath(HTREEITEM item, const std::wstring& relative, CLookup& lookup) const;
    HTREEITEM FindChildNamed(HTREEITEM item, const std::wstring& name) const;
    std::wstring GetItemPathOrEmpty(HTREEITEM item) const;

    CIdle m_quiet{kLongestWaitMs};
    IShellTreeNodes* m_tree;
    std::shared_ptr<CDirectoryMonitor> m_monitor = std::make_shared<CDirectoryMonitor>();
    std::vector<std::wstring> m_watchPaths;
};

// A drive root ("C:\") or a network share root ("\\server\share"): watched
// with its subtree, nothing below it collected.
bool IsWatchRootPath(const std::wstring& path);

// Sorted without regard to case, as the monitor merges them; a path below
// any kept path is dropped, also when a sibling such as "a b" sorts between.
void SortAndRemoveNestedPaths(std::vector<std::wstring>& paths);

// Sorted without regard to case, each folder once: a burst of changes in
// one folder costs one lookup in the tree, not one per change.
void SortAndRemoveDuplicatePaths(std::vector<std::wstring>& paths);

// The folder a change marks: the holder of an added, removed or renamed
// entry, the entry itself when modified, nothing for an unknown change.
std::wstring GetChangedFolder(DirectoryChangeType type, const std::wstring& fullPath);
