/*
 * Handles the messages and notifications of a tree control whose items carry a CShellTreeData
 * pointer in their lParam. Listings come from m_thread: expanding, collapsing and scrolling make
 * it plan anew, and the timer applies what it has finished and then drives m_updater, the disk
 * watcher. The root's node belongs to m_root; the other nodes are deleted when the control reports
 * that their item goes. Both helpers hold a pointer to the tree and have to stop before its items
 * are deleted.
 */
#include "app/ShellTreeView.h"

#include "app/TreeViewUtil.h"
#include "foundation/Exception.h"
#include "resources/strings/shell.h"
#include "shell/ShellDrag.h"
#include "shell/ShellFolder.h"
#include "uikit/timers/QuietTick.h"

#include <shellapi.h>

namespace {

// The action bits of a TVN_ITEMEXPANDING record, without the reset flags.
constexpr UINT kExpandActionMask = 0x0003;

}  // namespace

// Throws when the desktop's id list cannot be had, before the listing pool and the watcher are
// made.
CShellTreeView::CShellTreeView()
{
    CItemIDList desktop;
    const HRESULT hr = desktop.FromSpecialFolder(CSIDL_DESKTOP);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_GET_ROOT_ID_LIST, hr);
    SetRoot(desktop);
    m_thread = std::make_shared<CShellTreeViewThread>(this);
    m_updater = std::make_shared<CShellTreeViewUpdater>(this);
}

CShellTreeView::~CShellTreeView() = default;

// Has to be called before the window is made. InitRoot hands the control the bare m_root pointer,
// so replacing m_root later could free the node that the root item still points at.
void CShellTreeView::SetRoot(const CItemIDListHandle& root)
{
    auto node = std::make_shared<CShellTreeData>();
    node->flags = CShellTreeData::FOLDER;
    node->id.Assign(root);
    m_root = std::move(node);
}

void CShellTreeView::SetRoot(const std::wstring& path)
{
    ATL::CComPtr<IShellFolder> desktop;
    HRESULT hr = GetDesktopFolder(desktop);
    LPITEMIDLIST parsed = nullptr;
    // Skipped when there is no desktop folder, so that hr keeps the first failure for the
    // exception.
    if (SUCCEEDED(hr))
        hr = desktop->ParseDisplayName(nullptr, nullptr, const_cast<LPWSTR>(path.c_str()), nullptr, &parsed, nullptr);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_GET_ID_LIST_FROM_PATH, hr, path);
    SetRoot(CItemIDList(parsed));
}

LRESULT CShellTreeView::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const LRESULT result = DefWindowProc(message, wParam, lParam);
    // The path serves only to ask for the small system image list. That list is the shell's, so
    // the tree never destroys it; OnDestroy puts the previous one back.
    SHFILEINFOW info{};
    const auto systemList = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    m_previousImageList = SetImageList(systemList, TVSIL_NORMAL);
    InitRoot();
    StartTimer();
    // Its ticks apply listings and disk changes to the tree alone.
    AddQuietTick(m_hWnd, WM_TIMER);
    // Without registration the tree only takes no drops.
    m_dropTarget.RegisterDropTarget();
    OnTreeCreated();
    return result;
}

void CShellTreeView::InitRoot()
{
    ATL::CComPtr<IShellFolder> desktop;
    if (FAILED(GetDesktopFolder(desktop)))
        return;
    InsertNode(TVI_ROOT, desktop, m_root.get(), TVI_LAST);
}

LRESULT CShellTreeView::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // Stopped first, so that no listing or disk change reaches the tree while its items go.
    // DeleteAllItems then makes the control send TVN_DELETEITEM for each item, which is how the
    // nodes are freed.
    m_updater->Stop();
    m_thread->Stop();
    RemoveQuietTicks(m_hWnd);
    DeleteAllItems();
    SetImageList(m_previousImageList, TVSIL_NORMAL);
    m_previousImageList = nullptr;
    // The rest of the message map has to see WM_DESTROY too.
    handled = FALSE;
    return 0;
}

// The drop target is the last part of the map to see WM_DESTROY.
LRESULT CShellTreeView::OnDestroyDropTarget(UINT, WPARAM, LPARAM, BOOL& handled)
{
    m_dropTarget.RevokeDropTarget();
    handled = FALSE;
    return 0;
}

LRESULT CShellTreeView::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam != kShellTreeTimerId) {
        handled = FALSE;
        return 0;
    }
    m_thread->ApplyFinished();
    // Probes that were put off while the tree could not probe are planned on the first tick that
    // allows them.
    if (m_thread->AreProbesWaiting() && CanProbe() && !m_selecting)
        m_thread->Replan();
    m_updater->OnTimer(::GetTickCount());
    return 0;
}

LRESULT CShellTreeView::OnNcLButtonDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    SetFocus();
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CShellTreeView::OnScroll(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // The control scrolls first, so that the new plan sees the items now visible. While the tree
    // selects an item itself, planning is left out.
    const LRESULT result = DefWindowProc(message, wParam, lParam);
    if (!m_selecting)
        m_thread->Replan();
    return result;
}

LRESULT CShellTreeView::OnEditLabel(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // The flag stands only while the control handles the message. It sends TVN_BEGINLABELEDIT
    // within that time, so an edit started by message can be told from one the user starts.
    ScopedFlag byMessage(m_editByMessage);
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CShellTreeView::OnReflectedNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The three pointers are views of one record; only the one that fits the notification code may
    // be read.
    auto* tree = reinterpret_cast<NMTREEVIEWW*>(lParam);
    auto* display = reinterpret_cast<NMTVDISPINFOW*>(lParam);
    BOOL result = FALSE;
    switch (header->code) {
    case TVN_DELETEITEMW:
        return OnDeleteItem(tree);
    case TVN_ITEMEXPANDINGW:
        return OnItemExpanding(tree);
    case TVN_ITEMEXPANDEDW:
        return OnItemExpandedNotify(tree);
    case TVN_SELCHANGEDW:
        return OnSelChanged(tree);
    case TVN_BEGINLABELEDITW:
        return OnBeginLabelEdit(display);
    case TVN_ENDLABELEDITW:
        return OnEndLabelEdit(display);
    case TVN_GETDISPINFOW:
        return OnGetDispInfo(display);
    case TVN_BEGINDRAGW:
    case TVN_BEGINRDRAGW:
        return OnBeginDrag(tree);
    case NM_CLICK:
        OnItemClick(&result);
        return result;
    case NM_DBLCLK:
        OnItemDblClick(&result);
        return result;
    default:
        handled = FALSE;
        return 0;
    }
}

LRESULT CShellTreeView::OnDeleteItem(NMTREEVIEWW* info)
{
    // The handle goes out of use with the item, so a cut mark on it must not stay behind.
    ForgetCutItem(info->itemOld.hItem);
    auto* node = reinterpret_cast<CShellTreeData*>(info->itemOld.lParam);
    if (node != m_root.get())
        delete node;
    return 0;
}

LRESULT CShellTreeView::OnItemExpanding(NMTREEVIEWW* info)
{
    const HTREEITEM item = info->itemNew.hItem;
    // The mask leaves only the action: TVE_COLLAPSE | TVE_COLLAPSERESET is 0x8001, and 0x8001 &
    // 0x0003 is 1, TVE_COLLAPSE.
    if ((info->action & kExpandActionMask) == TVE_EXPAND) {
        MergeChildren(item);
        // Marked before the control expands the item, so the flag is in place when
        // OnItemExpandedNotify plans the listings.
        if (CShellTreeData* node = GetNode(item))
            node->flags |= CShellTreeData::LIST_REQUESTED;
        return 0;
    }
    if ((info->action & kExpandActionMask) != TVE_COLLAPSE)
        return 0;
    const HTREEITEM selected = GetSelectedItem();
    // The selection moves up to the collapsing item, as the selected one is about to be hidden, or
    // deleted by CollapseReset.
    if (selected && IsAncestorItem(m_hWnd, item, selected))
        SelectItem(item);
    if (!m_collapseResets)
        return 0;
    CollapseReset(*info);
    // TRUE keeps the control from collapsing the item itself, which CollapseReset has already
    // done.
    return TRUE;
}

// The control deletes the children without expand notifications; the parent
// is told by hand, and reflects it back so that the expanded handling runs.
void CShellTreeView::CollapseReset(const NMTREEVIEWW& info)
{
    NMTREEVIEWW copy = info;
    copy.action = TVE_COLLAPSE | TVE_COLLAPSERESET;
    Expand(info.itemNew.hItem, copy.action);
    copy.hdr.code = TVN_ITEMEXPANDEDW;
    ::SendMessageW(GetParent(), WM_NOTIFY, copy.hdr.idFrom, reinterpret_cast<LPARAM>(&copy));
}

LRESULT CShellTreeView::OnItemExpandedNotify(NMTREEVIEWW* info)
{
    if (!m_selecting)
        m_thread->Replan();
    m_updater->UpdateWatchList();
    DefWindowProc();
    OnItemExpanded(info);
    return 0;
}

LRESULT CShellTreeView::OnSelChanged(NMTREEVIEWW* info)
{
    // Cleared first, so that with nothing selected no time of the former item remains.
    m_selectedFileTime = FILETIME{};
    if (info->itemNew.hItem)
        GetItemFileTime(info->itemNew.hItem, m_selectedFileTime);
    m_updater->UpdateWatchList();
    OnSelectionChanged(info);
    return 0;
}

HRESULT CShellTreeView::RunDragDrop(CShellDragContext& context)
{
    return ::DoDragDrop(context.m_dataObject, context.m_dropSource, context.m_allowedEffects, &context.m_effect);
}

// Drag errors are dropped: nothing is shown and the tree does not change.
LRESULT CShellTreeView::OnBeginDrag(NMTREEVIEWW* info)
{
    if (!m_allowDrag || !info->itemNew.hItem)
        return 0;
    try {
        CItemIDList list;
        GetItemIDList(info->itemNew.hItem, list);
        ATL::CComPtr<IShellFolder> parent;
        LPCITEMIDLIST child = nullptr;
        BindToParentOrThrow(list, parent, &child);
        CShellDragContext context;
        context.m_folder = parent;
        // The context gets a clone, an id list of its own that does not depend on the local list.
        context.m_child = CItemIDList(::ILClone(child));
        BeginShellDrag(context, m_hWnd, info->ptDrag, info->hdr.code == TVN_BEGINRDRAGW ? MK_RBUTTON : MK_LBUTTON);
        const HRESULT hr = RunDragDrop(context);
        // A drop and a cancelled drag both return success codes, DRAGDROP_S_DROP and
        // DRAGDROP_S_CANCEL, so only a real error throws.
        if (FAILED(hr))
            throw my::CException(IDS_FAILED_START_DRAG_DROP_OPERATION, hr);
    } catch (const my::CException&) {
    }
    return 0;
}
