#pragma once

#include "app/AutoHideList.h"
#include "app/CursorSet.h"
#include "app/DpiChange.h"
#include "app/FrameLayout.h"
#include "app/MsgBandHost.h"
#include "app/PlayPanelHost.h"
#include "app/RoutedViewCommands.h"
#include "app/ScrollPanelHost.h"
#include "app/SidePanelHost.h"
#include "atl/AtlApp.h"
#include "atl/AtlCrack.h"
#include "atl/AtlFrame.h"
#include "atl/AtlUpdateUI.h"
#include "foundation/EventListener.h"
#include "foundation/Idle.h"
#include "foundation/ScopedListener.h"
#include "resources/Pictures.h"
#include "settings/AutoScrollPlan.h"
#include "uikit/windows/Dpi.h"
#include "uikit/windows/FocusFollower.h"
#include "uikit/windows/FullScreenManager.h"
#include "uikit/windows/InputKey.h"
#include "view/FrameHost.h"

#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

class CPasswordManager;

namespace fvt {

class CAddressBar;
class CCommandBar;
class CDoc;
class CDropOpenCtrler;
class CMainView;
class CMenuPanel;
class CMsgBand;
class CPlayPanel;
class CScrollPanel;
class CSidePanel;

using CMainFrameWinTraits = ATL::CWinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                            WS_EX_APPWINDOW | WS_EX_WINDOWEDGE>;

// The program's one top-level window: the main view as its client, the bars
// around it, every WM_COMMAND turned into a command, the window state, the
// title, the cursors and the UI font. Constructed after the document and
// before the command table; user-interface thread only, except the password
// request, which workers send.
class CMainFrame : public WTL::CFrameWindowImpl<CMainFrame, ATL::CWindowW, CMainFrameWinTraits>,
                   public CFullScreenManager<CMainFrame, WM_APP>,
                   public WTL::CUpdateUI<CMainFrame>,
                   public WTL::CMessageFilter,
                   public WTL::CIdleHandler,
                   public IMainFrameHost,
                   public ISidePanelHost,
                   public IPlayPanelHost,
                   public IScrollPanelHost,
                   public IMsgBandHost
{
public:
    // The frame's icon.
    static constexpr UINT kResourceId = IDI_PROGRAM;
    // Sent by the password cache from any thread.
    static constexpr UINT kPasswordRequest = WM_APP + 1;
    static constexpr UINT_PTR kDeferredBarsTimer = 1;
    static constexpr size_t kDeferrableBarCount = 3;
    static constexpr size_t kMenuBar = 0;
    static constexpr size_t kSideBar = 1;
    static constexpr size_t kScrollBar = 2;
    static constexpr size_t kPlayBar = 3;

    using CFrameBase = WTL::CFrameWindowImpl<CMainFrame, ATL::CWindowW, CMainFrameWinTraits>;
    using CFullScreen = CFullScreenManager<CMainFrame, WM_APP>;

    DECLARE_FRAME_WND_CLASS(nullptr, kResourceId)

    // Publishes itself in g_mainFrame (MainFrameInstance.h) and builds the
    // child objects; no window exists yet. The document outlives the frame.
    explicit CMainFrame(CDoc& doc);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    BEGIN_MSG_MAP_EX(CMainFrame)
        MSG_WM_CREATE(OnCreate)
        MSG_WM_DESTROY(OnDestroy)
        MESSAGE_HANDLER(WM_ENDSESSION, OnEndSession)
        MSG_WM_SIZE(OnSize)
        MESSAGE_HANDLER(WM_INITMENUPOPUP, OnInitMenuPopup)
        MESSAGE_HANDLER(WM_THEMECHANGED, OnThemeChanged)
        MSG_WM_DPICHANGED(OnDpiChangedMessage)
        MESSAGE_HANDLER(kPasswordRequest, OnPasswordRequest)
        MSG_WM_COMMAND(OnCommand)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        CHAIN_MSG_MAP(CFullScreen)
        CHAIN_MSG_MAP(WTL::CUpdateUI<CMainFrame>)
        CHAIN_MSG_MAP(CFrameBase)
    END_MSG_MAP()

    // The frame's UI map (see FrameIdleUpdate.h).
    static std::span<const WTL::CUpdateUIEntry> GetUpdateUIMap();
    // The loop's filter: focus, own keys, panels, shortcut keys.
    BOOL PreTranslateMessage(MSG* msg) override;
    // One pass of the menu and button states.
    BOOL OnIdle() override;
    const std::shared_ptr<CCommandBar>& GetCommandBar() const { return m_commandBar; }
    const std::shared_ptr<CMenuPanel>& GetMenuPanel() const { return m_menuPanel; }
    const std::shared_ptr<CAddressBar>& GetAddressBar() const { return m_addressBar; }
    // Whether the WM_COMMAND being handled came from a menu (no control,
    // code 0) whose item the command bar's popup saw released with the
    // right mouse button.
    bool IsRightButtonMenuCommand() const { return m_rightButtonMenuCommand; }

    // The host of the main view.
    HWND GetCommandWindow() const override { return m_hWnd; }
    int GetDpi() const override { return m_dpi.y; }
    CEventListenerList& GetDpiChangeListeners() override { return m_dpiListeners; }
    HCURSOR GetCursor(int kind) const override { return m_cursors.Get(kind); }
    bool IsMenuActive() const override;
    void LeaveMenuHotTracking() override;
    void TrackAutoHide(DWORD now) override;
    bool IsPlaying() const override;
    bool IsLoop() const override;
    const CScrollSteps& GetScrollDirs() const override;
    dx::CRenderResources& GetRenderResources() const override;
    IMsgBand* GetMsgBand() const override;

    // The host of the side panel and its trees (with the shared calls above
    // and the side panel's pin below).
    CDoc& GetSideDoc() override { return m_doc; }
    bool IsInitialOpenDone() const override { return m_initialOpenDone; }
    void RelayoutSidePanel() override { UpdateLayout(true); }
    void AddInputKey(CIsInputKey* key) override { m_inputKeys.push_back(key); }
    CFocusFollower& GetFocusFollower() override { return m_focusFollower; }
    CAutoHideManager* GetSidePanelAutoHide() const override;
    const std::shared_ptr<CSidePanel>& GetSidePanel() const { return m_sidePanel; }
    const std::shared_ptr<CScrollPanel>& GetScrollPanel() const { return m_scrollPanel; }
    const std::shared_ptr<CPlayPanel>& GetPlayPanel() const { return m_playPanel; }

    // The host of the message band.
    const CTargets& GetBandShownTargets() const override;
    const CTargets& GetBandListedTargets() const override;
    CNaviPtr GetBandNavi() const override;
    HWND GetMenuPanelWindow() const override { return GetBarWindow(kMenuBar); }
    HWND GetAddressBarWindow() const override;

    CMainView* GetMainView() const override { return m_mainView.get(); }
    const std::shared_ptr<CDropOpenCtrler>& GetDropTarget() const { return m_dropTarget; }
    HFONT GetUIFont() const { return m_font; }
    const TEXTMETRICW& GetTextMetric() const override { return m_textMetric; }
    CDpiPair GetDpiPair() const { return m_dpi; }

    // Layout and the auto-hiding bars.
    void UpdateLayout(bool resizeBars);
    // Whether the frame lays out: from the main view's window until the
    // managers are released.
    bool CanLayOut() const;
    // Puts the bar's manager at index (kMenuBar to kPlayBar): unpinned, at
    // edge, its showing subject to OnAutoHideShowing.
    void AddAutoHideBar(size_t index, HWND bar, int edge);
    // The panels' managers, in the order above.
    const CAutoHideList& GetAutoHide() const { return m_autoHide; }
    bool IsMenuPanelPinned() const;
    // Shows the menu panel at once when it is hidden at the top edge.
    void ShowMenuPanel();
    void SetMenuPanelPinned(bool pinned);
    bool IsSidePanelPinned() const;
    void SetSidePanelPinned(bool pinned);
    bool IsScrollPanelPinned() const override;
    void SetScrollPanelPinned(bool pinned) override;
    CAutoHideManager* GetScrollPanelAutoHide() const override { return m_autoHide.At(kScrollBar); }
    bool IsPlayPanelPinned() const override;
    void SetPlayPanelPinned(bool pinned) override;
    CAutoHideManager* GetPlayPanelAutoHide() const override { return m_autoHide.At(kPlayBar); }
    void OnAutoHideShowing(void* sender, void* argument);

    // Window state and settings.
    void OnShowInitial() override;
    void OnFullScreenChanged(void* argument) override;
    void OnWindowRectComing(const RECT& rect) override;
    void ApplySetting();
    void SaveSetting();
    // HWND_TOPMOST when "TopMost", or full screen with "TopMostOnFullscreen".
    void ApplyTopMost();

    // Title, cursors, font and DPI.
    void UpdateTitle(void* sender, void* argument);
    void UpdateCursors(CDpiPair dpi);
    void ApplyFont();
    virtual void OnDpiChanged(const CDpiChange& change);

    // Set from the command line's "/ShowStartTime" before the window is
    // made: the creation shows the start time first.
    bool m_showStartTime = false;
    // Set by the program's start before the window is made: the bars the
    // settings leave hidden are made after the frame shows, which it then
    // does sooner.
    bool m_deferHiddenBars = false;

private:
    int OnCreate(CREATESTRUCTW* create);
    void OnDestroy();
    LRESULT OnEndSession(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void OnSize(UINT type, SIZE size);
    LRESULT OnThemeChanged(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void OnDpiChangedMessage(UINT dpiX, UINT dpiY, RECT* suggested);
    LRESULT OnPasswordRequest(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void OnCommand(UINT notifyCode, int id, HWND control);
    LRESULT OnTimer(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

    // The ids the frame handles itself; false for any other.
    bool RunFrameCommand(UINT id);
    bool TakeRightButtonChoice();
    void OnViewInfo();
    void OnTopMost();
    void OnViewScrollBar();
    void OnKeepSearchText();
    void OnRegexSearch();
    void OnFullScreen();
    void OnAppAbout();
    void OnAppExit();

    void ShowStartTime() const;
    // The command bar on the main menu and the menu panel holding it, with
    // the panel's manager; what cannot be made is left out.
    void CreateMenuBars();
    // The command bar's band as high as the bar's buttons.
    void ResizeMenuBands();
    void ApplyMenuBarSettings();
    void AddToMessageLoop();
    void RemoveFromMessageLoop();
    LRESULT OnInitMenuPopup(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void CreateMainView();
    // The menu, side and play bars: all of them, or those the settings pin.
    void CreateBars(bool all);
    // The step-th of them unless it exists, or the settings hide it and
    // evenHidden is not set.
    void CreateBar(size_t step, bool evenHidden);
    // The bars left for after the first show, with their settings.
    void CreateDeferredBars();
    void CreateDeferredBarsForInput(const MSG& msg);
    void FinishDeferredBars();
    // The command-line path, else the settings' initial path; once.
    void RunInitialOpen();
    // What the settings say of the bars made so far.
    void ApplyBarSettings();
    void ApplyPinnedFlags();
    void SendFontToBars();
    void CreateSidePanel();
    // The scroll and play panels with their managers; a panel whose window
    // cannot be made is left out.
    void CreateScrollPanel();
    void CreatePlayPanel();
    void CreateMsgBand();
    void RegisterDropTarget();
    void RunInitFrameCommand();
    void RunQuitCommand();
    void ReleaseAutoHide();
    HWND GetBarWindow(size_t index) const;
    // The layout's input for a client rectangle; fills the bars' windows.
    CFrameLayoutInput GetLayoutInput(const RECT& client, HWND (&bars)[FRAME_BAR_COUNT]) const;

    CDoc& m_doc;
    CRoutedViewCommands m_viewCommands;

    // Of the deferred bars, those made so far, and when the first could have
    // been.
    size_t m_deferredBarsMade = 0;
    DWORD m_deferredBarsSince = 0;
    bool m_initialOpenDone = false;
    CEventListenerList m_dpiListeners;
    CDpiPair m_dpi;
    HFONT m_font = nullptr;
    HFONT m_oldFont = nullptr;
    TEXTMETRICW m_textMetric{};
    CCursorSet m_cursors;
    CFocusFollower m_focusFollower;
    std::vector<CIsInputKey*> m_inputKeys;
    HACCEL m_userAccel = nullptr;
    // Set while a menu's WM_COMMAND chosen with the right button is handled.
    bool m_rightButtonMenuCommand = false;
    std::shared_ptr<CCommandBar> m_commandBar;
    std::shared_ptr<CAddressBar> m_addressBar;
    std::shared_ptr<CMainView> m_mainView;
    std::shared_ptr<CMenuPanel> m_menuPanel;
    std::shared_ptr<CSidePanel> m_sidePanel;
    std::shared_ptr<CMsgBand> m_msgBand;
    std::shared_ptr<CScrollPanel> m_scrollPanel;
    std::shared_ptr<CPlayPanel> m_playPanel;
    CIdle m_autoHideIdle{100};
    CAutoHideList m_autoHide;
    std::shared_ptr<CPasswordManager> m_passwordManager;
    std::shared_ptr<CDropOpenCtrler> m_dropTarget;

    CScopedListener m_titleListener;
    // The reply of the last password request: valid until the next one.
    std::wstring m_passwordReply;
};

}  // namespace fvt
