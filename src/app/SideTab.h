#pragma once

#include "app/FolderView.h"
#include "atl/AtlMsgMap.h"
#include "atl/AtlTabCtrl.h"
#include "atl/AtlWin.h"
#include "foundation/ScopedListener.h"
#include "resources/strings/app.h"
#include "uikit/controls/ClientButton.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>

namespace fvt {

class ISidePanelHost;

using CSideWinTraits = ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>;

// The tabs "Folder" and "Favorite" of the side panel, each with its folder
// tree, and the pin button at the right end of the tab strip. Its parent
// must reflect WM_NOTIFY back to it.
class CSideTab : public ATL::CWindowImpl<CSideTab, WTL::CTabCtrlW, CSideWinTraits>
{
public:
    DECLARE_WND_SUPERCLASS(nullptr, WC_TABCONTROLW)

    // The tree style: child, clipped, bordered, buttons, label editing,
    // selection always shown, info tips, uneven item heights; not visible.
    static constexpr DWORD kTreeStyle = 0x46804829;
    static constexpr DWORD kTreeEnumFlags = 0xE0;
    static constexpr UINT kFolderTextId = IDS_SIDE_TAB_FOLDER;
    static constexpr UINT kFavoriteTextId = IDS_SIDE_TAB_FAVORITE;
    // The pin button's width to height.
    static constexpr SIZE kPinAspect{22, 20};

    BEGIN_MSG_MAP(CSideTab)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
        MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        MESSAGE_HANDLER(OCM__BASE + WM_NOTIFY, OnReflectedNotify)
        CHAIN_MSG_MAP_MEMBER(m_pinButton)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

    // The host outlives the tab.
    explicit CSideTab(ISidePanelHost& host);
    ~CSideTab() override;

    // The view of the selected tab; null for none.
    CFolderView* GetActiveTreeView() const;
    CFolderView& GetFolderView() const { return *m_folderView; }
    CFolderView& GetFavoriteView() const { return *m_favoriteView; }
    // With notify, the parent hears TCN_SELCHANGING and TCN_SELCHANGE as on
    // a click. The previous selection; index itself when nothing changed.
    int SelectTab(int index, bool notify);
    const RECT& GetPinRect() const { return m_pinButton.m_rect; }

    void ApplySetting();
    void SaveSetting();
    void Layout();
    // A tab made after the first open: the tree selects the place shown,
    // which the parent command starts from; no tab is entered, which would
    // open the tree's selection.
    void FollowShownPlace();

    // Listeners.
    void SyncToDocument(void* sender, void* argument);
    void MarkDocDirty(void* sender, void* argument);
    void OnPinClicked(void* sender, void* argument);
    void OnDpiChanged(void* sender, void* argument);

private:
    // The tree that holds the place selects it; that tree.
    CFolderView& SelectPlace(const CNavi& navi);
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSize(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSetFont(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnContextMenu(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnReflectedNotify(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

    void CreateView(CFolderView& view, UINT textId);
    CFolderView* GetView(int index) const;
    void SendSelNotify(UINT code);
    void FocusSelected() const;
    // The view whose folder holds the path: Favorite inside "FavoritePath".
    CFolderView& ViewFor(const std::wstring& path) const;

    ISidePanelHost& m_host;
    std::shared_ptr<CFolderView> m_folderView;
    std::shared_ptr<CFolderView> m_favoriteView;
    CClientButton m_pinButton;
    // Top, right and bottom margins of the pin button in the tab strip.
    RECT m_pinMargins{0, 0, 0, 0};
    CScopedListener m_docListener;
    CScopedListener m_dpiListener;
    // The frame's registrations are made once.
    bool m_registered = false;
};

// The pin button's rectangle at the right end of the tab strip: the strip's
// height between the margins wide, kPinAspect's height to width high,
// centred in the strip. display: the area under the tabs.
RECT CalcPinRect(const RECT& client, const RECT& display, const RECT& margins);

// Whether a file-system path is the folder or lies below it; case ignored.
bool IsPathInsideFolder(const std::wstring& path, const std::wstring& folder);

}  // namespace fvt
