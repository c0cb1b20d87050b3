/*
 * Builds a real side panel in a hidden parent window and replaces its surroundings: a host that
 * stores what the panel sets or registers, and a command router that records opens and menus
 * instead of running them. SetUp prepares the folders and the settings, then creates the parent,
 * the auto-hide manager and the panel, in that order. A test acts on the panel's windows or fires
 * a document event through the host's document, and reads the outcome back from the host, the
 * router, the settings or the trees.
 */
#pragma once

#include "app/CommandRouter.h"
#include "app/FolderView.h"
#include "app/SidePanel.h"
#include "app/SidePanelHost.h"
#include "atl/AtlMsgMap.h"
#include "document/Doc.h"
#include "document/Navi.h"
#include "foundation/EventListener.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"
#include "uikit/controls/AutoHideManager.h"
#include "uikit/windows/FocusFollower.h"
#include "uikit/windows/InputKey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fvt_test {

// The frame's share as the panel sees it, recorded. A stand-in: the frame's
// own bed needs global texts this build may lack, and its share is checked
// on the bed where they exist.
class CTestSideHost : public fvt::ISidePanelHost
{
public:
    fvt::CDoc& GetSideDoc() override { return m_doc; }
    bool IsInitialOpenDone() const override { return m_initialOpenDone; }
    // Counts the request and lays nothing out, so a test can ask for exactly one per resize.
    void RelayoutSidePanel() override { ++m_relayouts; }
    bool IsSidePanelPinned() const override { return m_pinned; }
    void SetSidePanelPinned(bool pinned) override { m_pinned = pinned; }
    // The pointers are not owned. They point at the trees inside the panel, so they are good only
    // while that panel lives.
    void AddInputKey(CIsInputKey* key) override { m_inputKeys.push_back(key); }
    CEventListenerList& GetDpiChangeListeners() override { return m_dpiListeners; }
    CFocusFollower& GetFocusFollower() override { return m_focusFollower; }
    bool IsMenuActive() const override { return m_menuActive; }
    // Null until SetUp has a parent window to build the manager on.
    CAutoHideManager* GetSidePanelAutoHide() const override { return m_autoHide.get(); }

    fvt::CDoc m_doc;
    // Starts as true, so a resize asks for a relayout unless a test turns it off.
    bool m_initialOpenDone = true;
    int m_relayouts = 0;
    bool m_pinned = false;
    bool m_menuActive = false;
    std::vector<CIsInputKey*> m_inputKeys;
    CEventListenerList m_dpiListeners;
    CFocusFollower m_focusFollower;
    std::shared_ptr<CAutoHideManager> m_autoHide;
};

// One open of a folder tree's item.
struct COpenRecord
{
    int m_sideViewIndex;
    std::wstring m_path;
    bool m_recordHistory;
};

// The command table as the trees use it, opens and menus recorded: the
// table does not hold the folder-tree commands yet.
class CRecordingRouter : public fvt::ICommandRouter, public fvt::IFolderViewCommands
{
public:
    // Takes the place of the current router and remembers it for the destructor, so routers can
    // nest as long as they are destroyed in the reverse order.
    CRecordingRouter() : m_previous(Instance) { Instance = this; }
    ~CRecordingRouter() { Instance = m_previous; }

    bool RunSlot(size_t) override { return false; }
    bool ProbeSlot(size_t) override { return false; }
    bool Route(UINT) override { return false; }
    bool Probe(UINT) override { return false; }
    void RunSlotCapturing(size_t, CSimpleErr&) override {}
    void SetDropData(IDataObject*) override {}

    fvt::IFolderViewCommands* GetFolderViewCommands() override { return this; }
    void OpenFolderViewItem(fvt::CFolderView& view, HTREEITEM item, bool recordHistory) override
    {
        // The path is taken at once, as the item's handle may no longer be valid when a test reads
        // the record.
        std::wstring path;
        view.GetItemPath(item, path);
        m_opens.push_back({view.GetSideViewIndex(), path, recordHistory});
    }
    void ShowFolderViewMenu(POINT point) override { m_menus.push_back(point); }
    bool IsCreateFolderRunning() const override { return m_createRunning; }

    std::vector<COpenRecord> m_opens;
    std::vector<POINT> m_menus;
    bool m_createRunning = false;

private:
    fvt::ICommandRouter* m_previous;
};

// A side panel in a parent that reflects WM_NOTIFY, over a temporary tree:
// "tree\a\b", "tree\c" and the favourites folder "fav\f1\f2".
class SidePanelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const wchar_t* folder : {L"tree\\a\\b", L"tree\\c", L"fav\\f1\\f2"})
            std::filesystem::create_directories(m_dir.Path() / folder);
        // Set ahead of the panel, so the favourites tree finds its folder whenever the panel reads
        // the setting.
        m_setting.System.FavoritePath = m_dir / L"fav";
        m_parent = std::make_unique<CHiddenWindow>(
            [this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
                // Leaving early matters while the window is being created: m_parent is still null
                // then, and the code below uses it.
                if (msg != WM_NOTIFY)
                    return false;
                // Starts as TRUE, so the parent takes the notification unless the reflection
                // clears the flag.
                BOOL handled = TRUE;
                result = ATL::ReflectNotifications(m_parent->Handle(), msg, wParam, lParam, handled);
                return handled != FALSE;
            },
            RECT{0, 0, 600, 400});
        m_host.m_autoHide = std::make_shared<CAutoHideManager>(m_parent->Handle(), nullptr);
        m_panel = std::make_unique<fvt::CSidePanel>(m_host);
        const RECT rect{0, 0, 280, 300};
        ASSERT_TRUE(m_panel->Create(m_parent->Handle(), rect, nullptr,
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
        // The manager is built before the panel has a window, so the handle of its bar is filled
        // in afterwards.
        m_host.m_autoHide->m_hBar = m_panel->m_hWnd;
    }

    void TearDown() override
    {
        // The window goes before the object that handles its messages. The checks cover a SetUp
        // that stopped early and a window that is already gone, and the empty pointer left behind
        // lets a test call TearDown and SetUp itself.
        if (m_panel && m_panel->IsWindow())
            m_panel->DestroyWindow();
        m_panel.reset();
    }

    fvt::CSideTab& Tab() { return m_panel->GetSideTab(); }
    fvt::CFolderView& Folder() { return Tab().GetFolderView(); }
    fvt::CFolderView& Favorite() { return Tab().GetFavoriteView(); }

    // A path that cannot be parsed records a failure but does not end the test, so the caller
    // still gets a list back.
    CItemIDList Parse(const std::wstring& path)
    {
        CItemIDList list;
        EXPECT_EQ(S_OK, list.ParseDisplayName(path));
        return list;
    }

    // Tells the panel the document opened the folder.
    void FireOpened(const std::wstring& path)
    {
        fvt::CDocChangeEvent event;
        event.m_navi = std::make_shared<fvt::CNavi>();
        event.m_navi->m_path = path;
        m_host.m_doc.GetTargetListeners().Fire(&m_host.m_doc, &event);
    }

    std::wstring SelectedPath(fvt::CFolderView& view)
    {
        std::wstring path;
        view.GetSelectedPath(path);
        return path;
    }

    // Members are destroyed from the last to the first: the panel goes before its parent, the
    // host, the router and the settings it works with, and the folder on disk goes last. Keep that
    // order when adding one.
    CTempDir m_dir;
    CSetting m_setting;
    CCurrentSettingScope m_scope{m_setting};
    CRecordingRouter m_router;
    CTestSideHost m_host;
    std::unique_ptr<CHiddenWindow> m_parent;
    std::unique_ptr<fvt::CSidePanel> m_panel;
};

}  // namespace fvt_test
