/*
 * Links a shell tree to the main view: a selected folder is opened through the published
 * folder-view commands, and the tree's own folder is kept in the current settings. Until
 * m_initialized is set, by a restore or by an open found in progress, selection changes open
 * nothing and no folder is saved. Label edits suspend the host's focus follower and, through
 * m_editEnded, allow one reopen after a rename.
 */
#include "app/FolderView.h"

#include "app/CommandRouter.h"
#include "app/SidePanelHost.h"
#include "app/TreeViewUtil.h"
#include "document/Doc.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "shell/LocationParser.h"
#include "uikit/controls/AutoHideManager.h"
#include "uikit/windows/FocusFollower.h"

namespace fvt {

CFolderView::CFolderView(ISidePanelHost& host, int index) : m_host(host), m_sideViewIndex(index)
{
}

CFolderView::~CFolderView()
{
    // A view destroyed in the middle of a label edit would otherwise leave the host's follower
    // suspended, as the host outlives it.
    if (m_suspendingFocus)
        m_host.GetFocusFollower().Resume();
}

void CFolderView::ApplySetting()
{
    // A tree that is not visible yet is left alone here; OnEnter restores it when its tab is
    // entered.
    if (!m_initialized && IsWindow() && (GetStyle() & WS_VISIBLE)) {
        if (CAutoHideManager* manager = m_host.GetSidePanelAutoHide())
            m_vetoListener = CScopedListener(&manager->m_beforeHideListeners, this, &CFolderView::VetoAutoHide);
        RestoreFolder();
        // Set only after the restore, so that the selection made by it does not count as the
        // user's and open a folder.
        m_initialized = true;
    }
    const bool editable = (GetCurrentSetting().UI.EditFlags & EditFlags::CanDragDropEdit) != 0;
    m_allowDrag = editable;
    m_allowLabelEdit = editable;
}

void CFolderView::SaveSetting()
{
    if (m_initialized)
        SaveFolder();
}

std::wstring& CFolderView::SavedPath() const
{
    CInitialPathSetting& paths = GetCurrentSetting().InitialPath;
    return m_sideViewIndex == kFavoriteIndex ? paths.FavoriteViewPath : paths.FolderViewPath;
}

void CFolderView::RestoreFolder()
{
    // A saved folder that is gone leaves the tree's default selection.
    try {
        const CItemIDList list = ParseShellPath(SavedPath());
        if (!list.IsNull())
            SelectIDList(list);
    } catch (...) {
    }
    // The root lists what it holds: the tree's single top item has no
    // expand button, so a root left closed (the Favorite tree's, with no
    // saved folder inside it) looks empty.
    Expand(GetRootItem(), TVE_EXPAND);
}

void CFolderView::SaveFolder()
{
    std::wstring path;
    // A selection that yields no path saves an empty one, replacing the older path.
    if (FAILED(GetSelectedPath(path)))
        path.clear();
    SavedPath() = path;
}

void CFolderView::OpenItem(HTREEITEM item, bool recordHistory)
{
    if (!item)
        return;
    if (IFolderViewCommands* commands = FindFolderViewCommands())
        commands->OpenFolderViewItem(*this, item, recordHistory);
}

void CFolderView::VetoAutoHide(void*, void* argument)
{
    auto* veto = static_cast<bool*>(argument);
    if (!veto)
        return;
    const IFolderViewCommands* commands = FindFolderViewCommands();
    if ((commands && commands->IsCreateFolderRunning()) || m_host.IsMenuActive() || m_editing || IsCaptureInside())
        *veto = true;
}

bool CFolderView::IsCaptureInside() const
{
    const HWND capture = ::GetCapture();
    // IsChild is false for the window itself, so capture held by the tree is compared separately
    // from that of its label editor.
    return capture && m_hWnd && (capture == m_hWnd || ::IsChild(m_hWnd, capture));
}

void CFolderView::OnLeave()
{
    if (m_initialized)
        SaveFolder();
}

void CFolderView::OnEnter()
{
    if (!m_host.IsInitialOpenDone())
        return;
    // An open already under way wins: the saved folder is not restored over it, yet later
    // selections must open, so the view counts as initialized.
    if (m_host.GetSideDoc().IsOpening()) {
        m_initialized = true;
        return;
    }
    if (!m_initialized) {
        RestoreFolder();
        m_initialized = true;
    }
    OpenItem(GetSelectedItem(), true);
}

void CFolderView::ShowContextMenu(POINT point)
{
    if (IFolderViewCommands* commands = FindFolderViewCommands())
        commands->ShowFolderViewMenu(point);
}

void CFolderView::OnSelectionChanged(NMTREEVIEWW* info)
{
    CShellTreeView::OnSelectionChanged(info);
    if (m_host.IsInitialOpenDone() && m_initialized && !m_selecting && (GetStyle() & WS_VISIBLE))
        OpenItem(info->itemNew.hItem, true);
}

void CFolderView::OnItemRenamed(NMTVDISPINFOW* info)
{
    CShellTreeView::OnItemRenamed(info);
    if (!m_editEnded)
        return;
    m_editEnded = false;
    const HTREEITEM renamed = info->item.hItem;
    const HTREEITEM selected = GetSelectedItem();
    if (!renamed || !selected)
        return;
    // With C:\a\b selected, renaming C:\a changes the selected path too and reopens it; renaming
    // C:\c does not.
    if (renamed == selected || IsAncestorItem(m_hWnd, renamed, selected))
        OpenItem(selected, false);
}

void CFolderView::OnItemDblClick(BOOL*)
{
    // The control expands or collapses the item; the selection already opened it.
}

void CFolderView::OnInputStateChanged()
{
    CShellTreeView::OnInputStateChanged();
    // Passes only a real change of m_editing, which keeps each Suspend paired with one Resume.
    if (m_editing == m_suspendingFocus)
        return;
    m_suspendingFocus = m_editing;
    // A new edit also clears a flag left by an edit that ended without a rename.
    m_editEnded = !m_editing;
    if (m_editing)
        m_host.GetFocusFollower().Suspend();
    else
        m_host.GetFocusFollower().Resume();
}

}  // namespace fvt
