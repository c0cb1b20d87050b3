#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shobjidl.h>

#include <string>

class CItemIDList;
class CItemIDListHandle;
class CShellTreeData;

// What the shell tree's listing pool and disk watcher use of the tree: its
// items, their nodes and the listing they ask for. The tree implements it
// and outlives both.
class IShellTreeNodes
{
public:
    virtual HTREEITEM GetRootItem() const = 0;
    virtual HTREEITEM GetParentItem(HTREEITEM item) const = 0;
    virtual HTREEITEM GetChildItem(HTREEITEM item) const = 0;
    virtual HTREEITEM GetNextSiblingItem(HTREEITEM item) const = 0;
    virtual HTREEITEM GetFirstVisibleItem() const = 0;
    virtual HTREEITEM GetNextVisibleItem(HTREEITEM item) const = 0;
    virtual HTREEITEM GetSelectedItem() const = 0;
    virtual UINT GetItemState(HTREEITEM item, UINT mask) const = 0;
    virtual BOOL EnsureVisible(HTREEITEM item) = 0;

    virtual CShellTreeData* GetNode(HTREEITEM item) const = 0;
    // Absolute; the empty list (the desktop) for TVI_ROOT.
    virtual void GetItemIDList(HTREEITEM item, CItemIDList& list) const = 0;
    virtual HRESULT GetItemPath(HTREEITEM item, std::wstring& path) const = 0;
    virtual HTREEITEM FindItem(const CItemIDListHandle& list) const = 0;
    // Brings an item's children in line with its node's listing.
    virtual void UpdateChildren(HTREEITEM item, bool merge) = 0;

    // What a listing enumerates.
    virtual SHCONTF GetListFlags() const = 0;
    // True while the tree selects an item itself; listings wait.
    virtual bool IsSelecting() const = 0;
    // False while the tree's probes wait until it is shown.
    virtual bool CanProbe() const = 0;
    // Plans the listings of the expanded and visible items anew.
    virtual void ReplanListings() = 0;

protected:
    ~IShellTreeNodes() = default;
};
