#pragma once

#include "foundation/DirectoryMonitor.h"
#include "foundation/Idle.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

class CShellTreeView;

// Keeps the tree in step with the disk: watches the folders of the root, the
// expanded items and the selection, and once the notifications settle marks
// the nodes of the changed folders for listing.
class CShellTreeViewUpdater
{
public:
    static constexpr DWORD kNotifyFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME
                                           | FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_LAST_WRITE;
    static constexpr DWORD kLongestWaitMs = 5000;

    explicit CShellTreeViewUpdater(CShellTreeView* tree);

    void UpdateWatchList();
    void OnTimer(DWORD now);
    void ApplyChanges();
    void Stop();
    void FindItemsByPath(HTREEITEM item, const std::wstring& path, std::vector<HTREEITEM>& items) const;

    const std::vector<std::wstring>& GetWatchPaths() const { return m_watchPaths; }
    CDirectoryMonitor& GetMonitor() { return *m_monitor; }

private:
    void CollectWatchPaths(HTREEITEM item, bool start, std::vector<std::wstring>& paths) const;
    void CollectNodePaths(HTREEITEM item, std::vector<std::wstring>& paths) const;
    HTREEITEM FindChildByPath(HTREEITEM item, const std::wstring& relative) const;
    std::wstring GetItemPathOrEmpty(HTREEITEM item) const;

    CIdle m_quiet{kLongestWaitMs};
    CShellTreeView* m_tree;
    std::shared_ptr<CDirectoryMonitor> m_monitor = std::make_shared<CDirectoryMonitor>();
    std::vector<std::wstring> m_watchPaths;
};

// A drive root ("C:\") or a network share root ("\\server\share"): watched
// with its subtree, nothing below it collected.
bool IsWatchRootPath(const std::wstring& path);

// Sorted without regard to case, as the monitor merges them; a path below
// any kept path is dropped, also when a sibling such as "a b" sorts between.
void SortAndRemoveNestedPaths(std::vector<std::wstring>& paths);

// The folder a change marks: the holder of an added, removed or renamed
// entry, the entry itself when modified, nothing for an unknown change.
std::wstring GetChangedFolder(DirectoryChangeType type, const std::wstring& fullPath);
