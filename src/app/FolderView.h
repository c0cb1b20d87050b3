#pragma once

#include "app/ShellTreeView.h"
#include "app/SideView.h"
#include "foundation/ScopedListener.h"

#include <windows.h>
#include <commctrl.h>

namespace fvt {

class ISidePanelHost;

// The folder tree of one side tab: choosing a folder opens it, the tree
// keeps its folder in the settings, renaming the opened folder reopens it,
// and the side panel stays while the tree is busy.
class CFolderView : public CShellTreeView, public CSideView
{
public:
    static constexpr int kFolderIndex = 0;
    static constexpr int kFavoriteIndex = 1;

    // index: kFolderIndex or kFavoriteIndex. The host outlives the view.
    CFolderView(ISidePanelHost& host, int index);
    ~CFolderView() override;

    int GetSideViewIndex() const { return m_sideViewIndex; }
    bool IsInitialized() const { return m_initialized; }

    void ApplySetting();
    void SaveSetting();
    // Opens the item's folder in the main view; nothing for no item.
    void OpenItem(HTREEITEM item, bool recordHistory);
    // A before-hide listener of the side panel's auto-hide manager;
    // argument: the bool that keeps the panel shown.
    void VetoAutoHide(void* sender, void* argument);

    void OnLeave() override;
    void OnEnter() override;
    void ShowContextMenu(POINT point) override;

    void OnSelectionChanged(NMTREEVIEWW* info) override;
    void OnItemRenamed(NMTVDISPINFOW* info) override;
    void OnItemDblClick(BOOL* result) override;
    void OnInputStateChanged() override;

private:
    // Selects the saved folder from code; a folder that is gone is skipped.
    void RestoreFolder();
    void SaveFolder();
    std::wstring& SavedPath() const;
    bool IsCaptureInside() const;

    ISidePanelHost& m_host;
    int m_sideViewIndex;
    bool m_initialized = false;
    // Whether this view holds a suspension of the focus follower.
    bool m_suspendingFocus = false;
    // Set when a label edit ends; the rename it applied reopens once, even
    // where the control reports the end twice.
    bool m_editEnded = false;
    CScopedListener m_vetoListener;
};

}  // namespace fvt
