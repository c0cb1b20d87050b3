/*
 * Shows a subtree of the shell namespace in a system tree-view control, with a CShellTreeData
 * behind the items, reached through the item's lParam. Expanding or selecting sets flags on those
 * nodes; the pool in m_thread turns the flags into listing tasks. Finished lists come back through
 * UpdateChildren, which fits them to the items under the node. The IShellTreeNodes overrides are
 * how the pool reads and changes the tree, and the listener lists carry the outcome to the owner.
 */
#pragma once

#include "app/ShellTreeData.h"
#include "app/ShellTreeNodes.h"
#include "app/ShellTreeViewDropTarget.h"
#include "app/ShellTreeViewThread.h"
#include "app/ShellTreeViewUpdater.h"
#include "app/TreeViewMixins.h"
#include "atl/AtlComPtr.h"
#include "atl/AtlTreeView.h"
#include "atl/AtlWin.h"
#include "foundation/EventListener.h"
#include "shell/ShellDrag.h"
#include "uikit/timers/SingleTimer.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

// The shell namespace below one root folder as a tree. Children are listed
// by the tree's pool and merged at the 200 ms tick; the parent must reflect
// WM_NOTIFY back to the control.
class CShellTreeView;
// Windows tells a window's timers apart by this id: a second SetTimer on this window with the same
// id would replace the tick.
constexpr UINT_PTR kShellTreeTimerId = 1;
using CShellTreeViewTimer = CSingleTimerImpl<CShellTreeView, 200, kShellTreeTimerId>;

class CShellTreeView : public ATL::CWindowImpl<CShellTreeView, WTL::CTreeViewCtrlW>,
                       public CShellTreeViewTimer,
                       public CTreeViewCutImpl<CShellTreeView>,
                       public CTreeViewIsInputKeyImpl<CShellTreeView>,
                       public CTreeViewFixAlphaImpl<CShellTreeView>,
                       public IShellTreeNodes
{
public:
    // Superclassing lets the map below see a message before the system tree view does. WM_DESTROY
    // is mapped twice: ATL stops at the first handler that leaves handled set, so
    // OnDestroyDropTarget runs only if OnDestroy clears it and no chained map takes the message.
    DECLARE_WND_SUPERCLASS(nullptr, WC_TREEVIEWW)

    BEGIN_MSG_MAP(CShellTreeView)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_NCLBUTTONDOWN, OnNcLButtonDown)
        MESSAGE_HANDLER(WM_HSCROLL, OnScroll)
        MESSAGE_HANDLER(WM_VSCROLL, OnScroll)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnScroll)
        MESSAGE_HANDLER(TVM_EDITLABELW, OnEditLabel)
        MESSAGE_HANDLER(OCM__BASE + WM_NOTIFY, OnReflectedNotify)
        CHAIN_MSG_MAP(CShellTreeViewTimer)
        CHAIN_MSG_MAP(CClipboardWatcherImpl<CShellTreeView>)
        CHAIN_MSG_MAP(CTreeViewFixAlphaImpl<CShellTreeView>)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroyDropTarget)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

    CShellTreeView();
    ~CShellTreeView() override;

    void SetRoot(const CItemIDListHandle& root);
    void SetRoot(const std::wstring& path);
    // A client replaces the default answers on what to probe and what counts as a folder, and
    // ChooseChild asks it too, so a child put in by hand lands where a listing would put it.
    void SetListClient(CShellListTaskClient* client) { m_thread->SetListClient(client); }

    // These overrides must name the WTL base: an unqualified call would find the override itself
    // and recurse without end.
    HTREEITEM GetRootItem() const override { return WTL::CTreeViewCtrlW::GetRootItem(); }
    HTREEITEM GetParentItem(HTREEITEM item) const override { return WTL::CTreeViewCtrlW::GetParentItem(item); }
    HTREEITEM GetChildItem(HTREEITEM item) const override { return WTL::CTreeViewCtrlW::GetChildItem(item); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const override { return WTL::CTreeViewCtrlW::GetNextSiblingItem(item); }
    HTREEITEM GetFirstVisibleItem() const override { return WTL::CTreeViewCtrlW::GetFirstVisibleItem(); }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const override { return WTL::CTreeViewCtrlW::GetNextVisibleItem(item); }
    HTREEITEM GetSelectedItem() const override { return WTL::CTreeViewCtrlW::GetSelectedItem(); }
    UINT GetItemState(HTREEITEM item, UINT mask) const override { return WTL::CTreeViewCtrlW::GetItemState(item, mask); }
    BOOL EnsureVisible(HTREEITEM item) override { return WTL::CTreeViewCtrlW::EnsureVisible(item); }

    CShellTreeData* GetNode(HTREEITEM item) const override;
    void GetItemIDList(HTREEITEM item, CItemIDList& list) const override;
    HRESULT GetItemPath(HTREEITEM item, std::wstring& path) const override;
    HRESULT GetSelectedPath(std::wstring& path) const;
    HRESULT GetItemFileTime(HTREEITEM item, FILETIME& time) const;
    HTREEITEM FindItem(const CItemIDListHandle& list) const override;

    HTREEITEM SelectIDList(const CItemIDListHandle& list);
    HTREEITEM ExpandToIDList(const CItemIDListHandle& list);
    void UpdateChildren(HTREEITEM item, bool merge) override;
    // With the defaults this is 0x20 | 0x80 | 0x40 = 0xE0, folders, hidden items and files;
    // without m_showFiles it is 0xA0.
    SHCONTF GetListFlags() const override { return m_enumFlags | (m_showFiles ? SHCONTF_NONFOLDERS : 0); }
    // While this is true, ApplyFinished still applies lists but starts no new plan; SelectIDList
    // plans once itself when it is done.
    bool IsSelecting() const override { return m_selecting; }
    // Limits probes only: a folder whose listing was requested is listed even while the tree is
    // hidden.
    bool CanProbe() const override { return m_probeHidden || IsWindowVisible(); }
    void ReplanListings() override { m_thread->Replan(); }
    void MergeChildren(HTREEITEM item);
    HTREEITEM InsertNode(HTREEITEM parent, IShellFolder* folder, CShellTreeData* node, HTREEITEM after);
    void SetChildCount(HTREEITEM item);

    CShellTreeViewThread& GetThread() { return *m_thread; }
    CShellTreeViewDropTarget<CShellTreeView>& GetDropTarget() { return m_dropTarget; }
    CShellTreeViewUpdater& GetUpdater() { return *m_updater; }

    // The default body of these hooks fires the matching listener list, so an override that does
    // not call the base silences its listeners.
    virtual void OnTreeCreated() { m_treeCreatedListeners.Fire(this, nullptr); }
    virtual void OnSelectionChanged(NMTREEVIEWW* info) { m_selectionChangedListeners.Fire(this, info); }
    virtual void OnSelectionModified() { m_selectionModifiedListeners.Fire(this, nullptr); }
    virtual void OnItemRenamed(NMTVDISPINFOW* info) { m_itemRenamedListeners.Fire(this, info); }
    virtual void OnItemClick(BOOL* result) { m_itemClickListeners.Fire(this, result); }
    virtual void OnItemDblClick(BOOL* result) { m_itemDblClickListeners.Fire(this, result); }
    virtual void OnItemExpanded(NMTREEVIEWW* info) { m_itemExpandedListeners.Fire(this, info); }

    SHCONTF m_enumFlags = SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN;
    // Read by GetListFlags, the child counts and ChooseChild. Setting it alone changes no item
    // already shown; the folders have to be listed again.
    bool m_showFiles = true;
    bool m_allowDrag = true;
    bool m_allowLabelEdit = true;
    bool m_collapseResets = true;
    // Unset, a hidden tree probes nothing until it is shown: a probe lists
    // the whole folder, and a sibling of 100,000 files took seconds and 20 MB
    // for a tree nobody saw.
    bool m_probeHidden = true;
    bool m_selecting = false;
    // Lets OnBeginLabelEdit go on even when m_allowLabelEdit is false.
    bool m_editByMessage = false;
    // Last write time last seen for the selected item; CheckSelectedFileTime reports a change only
    // when the new time differs from it.
    FILETIME m_selectedFileTime{};
    // Stands for TVI_ROOT in GetNode, and its id is what FindItem and ExpandToIDList measure lists
    // against. While it is null the first returns null and the second throws.
    std::shared_ptr<CShellTreeData> m_root;
    // Has to be held by a shared_ptr: Stop calls shared_from_this so that a worker that does not
    // end in time can keep the pool alive.
    std::shared_ptr<CShellTreeViewThread> m_thread;
    std::shared_ptr<CShellTreeViewUpdater> m_updater;

    CEventListenerList m_treeCreatedListeners;
    CEventListenerList m_selectionChangedListeners;
    CEventListenerList m_selectionModifiedListeners;
    CEventListenerList m_itemRenamedListeners;
    CEventListenerList m_itemClickListeners;
    CEventListenerList m_itemDblClickListeners;
    CEventListenerList m_itemExpandedListeners;

protected:
    // The OLE drag loop; tests put a recording one in its place.
    virtual HRESULT RunDragDrop(CShellDragContext& context);

private:
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDestroyDropTarget(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnTimer(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnNcLButtonDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnScroll(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnEditLabel(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnReflectedNotify(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

    LRESULT OnItemExpanding(NMTREEVIEWW* info);
    LRESULT OnItemExpandedNotify(NMTREEVIEWW* info);
    LRESULT OnSelChanged(NMTREEVIEWW* info);
    LRESULT OnDeleteItem(NMTREEVIEWW* info);
    LRESULT OnBeginLabelEdit(NMTVDISPINFOW* info);
    LRESULT OnEndLabelEdit(NMTVDISPINFOW* info);
    LRESULT OnGetDispInfo(NMTVDISPINFOW* info);
    LRESULT OnBeginDrag(NMTREEVIEWW* info);

    void InitRoot();
    void CollapseReset(const NMTREEVIEWW& info);
    bool ChooseChild(CShellTreeData& node, IShellFolder* folder, const CItemIDListHandle& folderList,
                     const CItemIDList& c, bool last);
    HTREEITEM FindChild(HTREEITEM parent, IShellFolder* folder, const CItemIDList& c) const;
    void CheckSelectedFileTime(HTREEITEM updated);

    HIMAGELIST m_previousImageList = nullptr;
    // Accepts drags from WM_CREATE to WM_DESTROY.
    CShellTreeViewDropTarget<CShellTreeView> m_dropTarget{*this};
};
