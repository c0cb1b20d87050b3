#pragma once

#include "document/Doc.h"
#include "document/LoadView.h"
#include "document/Navi.h"
#include "document/TargetTextureRange.h"
#include "foundation/EventListener.h"
#include "foundation/Idle.h"
#include "foundation/ScopedListener.h"
#include "render/dx/DxWindow.h"
#include "render/renderers/AnchorMsg.h"
#include "render/renderers/Renderer.h"
#include "uikit/popups/InstantMsg.h"
#include "uikit/timers/HybridTimer.h"
#include "view/Action.h"
#include "view/MainViewDropTarget.h"

#include <windows.h>

#include <memory>
#include <optional>

namespace fvt {

class CLoadThread;
class CLoupeRenderer;
class CMainViewCtrler;
class CSceneRenderer;
class IMainFrameHost;
class IMainViewCommands;

// The status bits of one frame tick; 0 is an idle view.
struct TickStatus
{
    enum : DWORD {
        Stepped = 1,        // an action step ran
        MotionRunning = 2,  // a motion is playing
        NotLoaded = 4,      // some visible target is not loaded yet
        Listed = 8,         // the list thread delivered a listing
    };
};

// What the tick-status listeners receive.
struct CTickStatus
{
    DWORD m_status = 0;
    DWORD m_time = 0;
};

// The child window of the main frame in which the opened place's pictures
// are shown. It owns the device, the layout, the running action and motion,
// the renderer tree and the load pool; its frame tick advances all of them.
class CMainView : public dx::CWindowImpl<CMainView>,
                  public CHybridTimerImpl<CMainView, WM_APP, 1, 1000>,
                  public CScene,
                  public ILoadView,
                  public CNaviView,
                  public IMainViewDropHost
{
public:
    using CDeviceWindow = dx::CWindowImpl<CMainView>;
    using CHybridTimer = CHybridTimerImpl<CMainView, WM_APP, 1, 1000>;

    // The host, the commands and the document outlive the view.
    CMainView(IMainFrameHost& host, IMainViewCommands& commands, CDoc& doc);
    ~CMainView() override;

    BEGIN_MSG_MAP(CMainView)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
        MESSAGE_HANDLER(WM_APP, OnFrameTick)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnButton)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnButton)
        MESSAGE_HANDLER(WM_RBUTTONDOWN, OnButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONUP, OnButton)
        MESSAGE_HANDLER(WM_RBUTTONDBLCLK, OnButton)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKey)
        MESSAGE_HANDLER(WM_KEYUP, OnKey)
        MESSAGE_HANDLER(WM_SYSKEYDOWN, OnSysKeyDown)
        MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        CHAIN_MSG_MAP(CHybridTimer)
        CHAIN_MSG_MAP(CDeviceWindow)
    END_MSG_MAP()

    // Applies the settings; the frame calls it after creation and whenever
    // settings change.
    void ApplySettings();
    // Creates the device the first time, resets it later; then Recalc.
    void ResetDevice();
    // Resets to the coming size, lays out for it and draws its frame unshown,
    // waiting for the drawing to finish.
    void PrepareDevice(SIZE size);
    void DrawScene();

    // Cursor kinds index the host's five cursors.
    void SetCursorKind(int kind);
    void SetCursorHidden(bool hidden);
    void RefreshCursor();
    void UpdateCursorAutoHide(bool moved);
    // The frame's message filter shows it every message it sees: a mouse
    // message restarts the cursor's auto-hide clock. Never consumes one.
    bool OnAnyMouseMessage(const MSG& msg);
    // The tick slows to kRestTickMs while nothing moves, loads, animates,
    // plays or waits to hide the pointer; input, a paint or new work brings
    // the set rate back at once. Slowed rather than stopped: a listing, a
    // refresh or a band change that nothing else announces is still seen
    // within a quarter of a second.
    void WakeTicks();
    bool AreTicksResting() const { return m_restingTicks; }
    static constexpr UINT kRestTickMs = 250;
    int GetCursorKind() const { return m_cursorKind; }
    bool IsCursorHidden() const { return m_cursorHidden; }

    CLoupeRenderer* GetLoupeRenderer() const;

    // Actions and layout.
    void PushAction(const CActionPtr& action, bool runNow);
    bool StepAction();
    void Recalc();
    int RebuildTargets(bool isNew, const CNaviPtr& navi);

    // Command services. The request flags of ResolveCommandTarget; the one
    // that answered is left in the word.
    enum CommandTargetFlags : DWORD {
        TargetFocused = 1,
        TargetCommandPoint = 2,
        TargetPointOnNothing = 4,
        TargetPointPastEnd = 8,
        TargetFirstSelected = 16,
        TargetLastSelected = 32,
        TargetPageStart = 64,
        TargetPageEnd = 128,
        TargetSingleSlot = 256,
        // The one image the user means: the current one, the first
        // selected, or the only one on the page.
        TargetMeant = TargetFocused | TargetFirstSelected | TargetSingleSlot,
    };
    // IDS_TARGET_FILE_EMPTY for an empty list, IDS_NO_LAYOUT without a layout,
    // IDS_COMMAND_TARGET_NONE when nothing requested answers.
    int ResolveCommandTarget(DWORD& flags) const;
    // -1 and no flags instead of an exception.
    int TryResolveCommandTarget(DWORD& flags) const;
    std::shared_ptr<CTarget> GetCurrentTarget(bool validOnly) const;
    // -1 without a record.
    int GetSortType() const;
    bool GetSelectedTargets(CTargets& targets, bool& usedVisible) const;
    bool GetFocusedTargets(CTargets& targets) const;
    bool GetVisibleTargets(CTargets& targets) const;
    // IDS_NO_SELECTION for none; asks messageId (IDS_CONFIRM_CUT_VISIBLE to
    // IDS_CONFIRM_FAVORITE_VISIBLE) with the count when the settings say so.
    bool ConfirmVisibleTargets(UINT messageId, size_t count) const;
    // True when the command point lies on no target and "As first" ran.
    bool HitTestCommandTarget(bool doIt);
    void SetCommandPoint(const std::optional<POINT>& point);
    void SetZoomPoint(const std::optional<POINT>& point);
    // The zoom anchor of a drag-zoom (an AnchorType) stands at the zoom point.
    void SetAnchorType(int type) { m_anchorType = type; }
    const std::shared_ptr<POINT>& GetCommandPoint() const { return m_commandPoint; }
    const std::shared_ptr<POINT>& GetZoomPoint() const { return m_zoomPoint; }
    // The mouse buttons of the press or menu choice that runs a command now
    // (left 1, right 2, middle 16, extra 32 and 64), recorded with the
    // command point; 0 outside such a run.
    void SetInvokingButtons(UINT buttons) { m_invokingButtons = buttons; }
    UINT GetInvokingButtons() const { return m_invokingButtons; }
    void SetFocusIndex(int index);
    void StoreLayoutState();
    int& ZoomedRows() { return m_zoomedRows; }
    int& SingledRows() { return m_singledRows; }

    // The load pool.
    void PauseLoading();
    void ResumeLoading();
    void ScheduleLoads();
    void StopLoading();

    CEventListenerList& GetStepListeners() { return m_stepListeners; }
    CEventListenerList& GetMotionEndListeners() { return m_motionEndListeners; }
    CEventListenerList& GetTickStatusListeners() { return m_tickStatusListeners; }

    const CTickStatus& GetTickStatus() const { return m_tickStatus; }
    // Frames presented since creation, for the benchmarks.
    UINT64 GetPresentedFrameCount() const { return m_presentedFrames; }
    // A frame is on the screen and the visible cells have nothing left to
    // load: what is shown now stays.
    bool IsPageShown() const;
    const CLayoutPtr& GetLayout() const override { return m_layout; }
    const CMotionPtr& GetMotion() const { return m_motion; }
    const CActionPtr& GetAction() const { return m_action; }
    CLoadThread& GetLoadThread() const { return *m_loadThread; }
    CMainViewCtrler& GetCtrler() const { return *m_ctrler; }
    CSceneRenderer& GetSceneRenderer() const { return *m_sceneRenderer; }
    const CTargets& GetDocTargets() const { return m_docTargets; }
    const CTargets& GetSortedTargets() const { return m_sortedTargets; }
    int GetAnchorIndex() const { return m_anchorIndex; }
    void SetAnchorIndex(int index) { m_anchorIndex = index; }
    int GetFocusedIndex() const { return m_focusedIndex; }
    IMainFrameHost& GetHost() const { return m_host; }
    // Where step errors are shown: the view's instant message unless a test
    // gives its own (null puts the instant message back).
    void SetStepMsgSink(::CMsg* sink) { m_stepMsg = sink; }
    CInstantMsg& GetInstantMsg() { return m_instantMsg; }
    IMainViewCommands& GetCommands() const { return m_commands; }
    // Set by the view's own drag while it runs.
    void SetDragSource(bool dragSource) { m_dragSource = dragSource; }
    bool IsDragSource() const override { return m_dragSource; }
    CMainViewDropTargetImpl<CMainView>& GetDropTarget() { return m_dropTarget; }

    // CScene
    const dx::DeviceHandle& GetDevice() const override { return GetDeviceHandle(); }
    SIZE GetBackBufferSize() const override { return GetPresentSize(); }
    D3DFORMAT GetBackBufferFormat() const override { return m_state.m_params.BackBufferFormat; }
    dx::CRenderResources& GetRenderResources() const override;
    HWND GetWindow() const override { return m_hWnd; }
    RECT GetClientRect() const override;
    int GetDpi() const override;
    CTargetTextureRange& GetTextureRange() const override { return m_sweeper; }
    bool IsLayoutFromRight() const override { return m_layout && m_layout->m_fromRight; }
    const std::vector<DWORD>* GetPlayScrollDirs() const override;
    void ShowInstantMsg(const std::wstring& text, UINT type) const override;
    std::shared_ptr<CTarget> GetFocusedTarget() const override;
    std::shared_ptr<CLayout> GetCurrentLayout() const override { return m_layout; }
    IMsgBand* GetMsgBand() const override;
    int GetAnchorType() const override { return m_anchorType; }
    bool GetAnchorPoint(POINT& point) const override;
    CAnchorMsg* GetAnchorMsg() const override { return m_anchorMsg.get(); }

    // ILoadView
    const CTargets& GetShownTargets() const override { return m_shownTargets; }
    const CSetting& GetLoadSetting() const override;
    bool GetLayoutValues(CLayoutValues& values) const override;
    CTargetRange GetLayoutRange() const override;
    bool GetMotionRange(CTargetRange& range) const override;
    bool IsLoupeShown() const override;
    POINT GetMousePoint() const override;
    int TargetIndexFromPoint(POINT point) const override;
    bool IsLoop() const override;
    int GetSpreadCells(int index, bool forward) const override;

    // CNaviView
    CNaviPtr GetCurrentNavi() const override { return m_navi; }
    std::wstring GetCurrentItemName() const override;

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnFrameTick(UINT, WPARAM, LPARAM, BOOL&);
    bool IsAtRest() const;
    void WarmUpDrawing();
    SIZE GetLayoutSize() const;
    void FillBackground(HDC dc) const;
    void PaintWaiting(HDC dc) const;
    void ShowFirstFrame();
    void DrawFrame();
    bool IsWarmingUp();
    // The setting hides the pointer now: always, or while a slideshow plays.
    bool IsCursorAutoHidden() const;
    bool IsCursorHidePending() const;
    void RestartTicks(UINT period);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButton(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseWheel(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnKey(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSysKeyDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnContextMenu(UINT, WPARAM, LPARAM, BOOL&);
    // The context menu from the keyboard: at the focused picture when the
    // page shows it, else in the middle of the view.
    void ShowKeyboardContextMenu();
    LRESULT OnSetCursor(UINT, WPARAM, LPARAM, BOOL&);

    void Tick();
    // Steps 8 of the tick: true when the motion still plays.
    bool AdvanceMotion(DWORD elapsed, bool& redraw);
    void PrefetchNextPage();
    void CollectLoads(bool redraw);
    void FireTickStatus();
    void SweepTextures();
    void ShowStepError(const my::CException& e);
    void OnDocTargetsChanged(void* sender, void* argument);
    void OnFileFilterChanged();
    void OnLoupeSettingChanged();
    void OnDpiChanged();
    void UpdateMessageFont();
    void ApplyNewFirst(int first);
    POINT MessagePoint() const;

    IMainFrameHost& m_host;
    IMainViewCommands& m_commands;
    CDoc& m_doc;

    bool m_listenersRegistered = false;
    bool m_inTick = false;  // a tick that arrives while one runs is dropped
    int m_zoomedRows = 4;
    int m_singledRows = 4;
    int m_anchorIndex = 0;
    int m_cursorKind = 0;
    bool m_cursorHidden = false;
    // Due once the mouse has been still for the setting's time; its last
    // time is that of the last mouse message.
    CIdle m_cursorIdle{3000};
    std::shared_ptr<POINT> m_zoomPoint;
    std::shared_ptr<POINT> m_commandPoint;
    UINT m_invokingButtons = 0;
    int m_focusedIndex = -1;
    CTargets m_docTargets;
    CTargets m_sortedTargets;
    CTargets m_shownTargets;
    HFONT m_messageFont = nullptr;
    // The actions show their popups through the const scene.
    mutable CInstantMsg m_instantMsg;
    ::CMsg* m_stepMsg = nullptr;
    bool m_dragSource = false;
    CMainViewDropTargetImpl<CMainView> m_dropTarget{*this};

    CActionPtr m_action;
    CLayoutPtr m_layout;
    CMotionPtr m_motion;
    CNaviPtr m_navi;
    mutable CTargetTextureRange m_sweeper;
    std::unique_ptr<CSceneRenderer> m_sceneRenderer;
    std::unique_ptr<CLoadThread> m_loadThread;

    CEventListenerList m_stepListeners;
    CEventListenerList m_motionEndListeners;
    CEventListenerList m_tickStatusListeners;
    int m_anchorType = ANCHOR_NONE;
    std::shared_ptr<CAnchorMsg> m_anchorMsg = std::make_shared<CAnchorMsg>();
    // After what it registers on and what its drags change, so that a press
    // still running when the view goes can let go of them.
    std::unique_ptr<CMainViewCtrler> m_ctrler;
    CTickStatus m_tickStatus;
    DWORD m_lastTickTime = 0;
    UINT64 m_presentedFrames = 0;
    // The event after the start-up's warm-up draws, until Direct3D's thread
    // has passed it; a paint meanwhile is left for a tick.
    dx::QueryHandle m_warmUp;
    // Set by a tick that collected loads or asked for a redraw.
    bool m_tickChanged = false;
    UINT m_tickPeriod = 1000;
    bool m_restingTicks = false;

    CScopedListener m_docListener;
    CScopedListener m_fileFilterListener;
    CScopedListener m_loupeListener;
    CScopedListener m_layoutDisplayListener;
    CScopedListener m_dpiListener;
};

}  // namespace fvt
