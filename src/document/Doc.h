#pragma once

#include "atl/AtlWin.h"
#include "document/DeadlineIdle.h"
#include "document/DocChangeEvent.h"
#include "document/ListThreadHost.h"
#include "document/Target.h"
#include "foundation/EventListener.h"
#include "uikit/clipboard_drop/ClipboardWatcher.h"
#include "uikit/timers/SingleTimer.h"

#include <windows.h>

#include <functional>
#include <memory>

struct CInitialPathSetting;

namespace fvt {

class CListThread;

// What the document needs of the global resources: the Direct3D objects
// shared by the renderers, released while the device still exists.
class CDocDeviceObjects
{
public:
    virtual void ReleaseDeviceObjects() = 0;

protected:
    ~CDocDeviceObjects() = default;
};

// The model behind the main view: the targets of the opened place in name
// order, their listeners, the cut marks, and the background re-listing of
// the place when it changes. One per process; user-interface thread only.
// Its hidden window runs the 100 ms refresh check and watches the
// clipboard while targets are marked cut. The place it lists again is
// that of the view's current record (CNavi::GetCurrent).
class CDoc : public ATL::CWindowImpl<CDoc, ATL::CWindowW, ATL::CWinTraits<0x56000000, 0>>,
             public CSingleTimerImpl<CDoc, 100, 1>,
             public CClipboardWatcherImpl<CDoc>,
             public IListThreadHost
{
public:
    using Targets = CTargets;
    // The millisecond stamp the refresh deadline reads.
    using Clock = std::function<DWORD()>;

    static constexpr DWORD kRefreshQuietMs = 500;
    static constexpr DWORD kRefreshDeadlineMs = 5000;

    // Publishes the process-wide pointer and makes the list thread; the
    // window does not exist yet.
    CDoc();
    // Ends a running listing first.
    ~CDoc() override;
    CDoc(const CDoc&) = delete;
    CDoc& operator=(const CDoc&) = delete;

    // The living document, or null.
    static CDoc* GetInstance();

    // The hidden popup window "fvt::Doc"; null when it cannot be made.
    HWND CreateDocWindow();

    // The list becomes a copy of targets (unless it is the list itself), is
    // renumbered, and the target listeners hear of it.
    void SetTargets(const Targets& targets, const CDocChangeEvent& event) override;
    void FireTargetsChanged(const CDocChangeEvent& event);
    // Marks exactly these targets cut; empty clears every mark. The window
    // is in the clipboard chain while any target is marked.
    void SetCutTargets(const Targets& targets);

    // The shown place changed: it is listed again once the changes have
    // been quiet for 500 ms, and at least every 5,000 ms while they go on.
    void MarkDirty();
    // The check of the refresh timer: asks the list thread for a refresh
    // when one is due.
    void CheckRefreshDeadline();
    // The view's tick: merges a finished listing; true when one was applied.
    bool PollCompletion();

    const Targets& GetTargets() const override { return m_targets; }
    const std::shared_ptr<CListThread>& GetListThread() const { return m_listThread; }
    // Fired with (the document, CDocChangeEvent*).
    CEventListenerList& GetTargetListeners() { return m_targetListeners; }
    // Fired with (the document, null) when the cut marks change.
    CEventListenerList& GetCutListeners() { return m_cutListeners; }
    // Set by the open command while its loading dialog runs.
    bool IsOpening() const { return m_opening != 0; }
    void SetOpening(bool opening) { m_opening = opening ? 1 : 0; }
    bool IsRefreshDirty() const { return m_refreshDeadline.IsDirty(); }

    // Borrowed; set by the run, whose objects outlive the document.
    void SetDeviceObjects(CDocDeviceObjects* objects) { m_deviceObjects = objects; }
    // The current settings' section whose seed orders new targets of a
    // re-listing under the random order; borrowed, null gives seed 0.
    void SetInitialPath(const CInitialPathSetting* initialPath) { m_initialPath = initialPath; }
    DWORD GetRandomSortSeed() const override;
    // Empty: the stamp of the last frame tick.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // Called by the clipboard watcher.
    void OnClipboardChanged();

    using CRefreshTimer = CSingleTimerImpl<CDoc, 100, 1>;
    using CClipboardWatcher = CClipboardWatcherImpl<CDoc>;

    BEGIN_MSG_MAP(CDoc)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        CHAIN_MSG_MAP(CClipboardWatcher)
        CHAIN_MSG_MAP(CRefreshTimer)
    END_MSG_MAP()

private:
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnTimer(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

    DWORD Now() const;

    CEventListenerList m_targetListeners;
    CEventListenerList m_cutListeners;
    INT32 m_opening = 0;
    Targets m_targets;
    std::shared_ptr<CListThread> m_listThread;
    CDeadlineIdleAndDirty m_refreshDeadline{kRefreshQuietMs, kRefreshDeadlineMs};
    CDocDeviceObjects* m_deviceObjects = nullptr;
    const CInitialPathSetting* m_initialPath = nullptr;
    Clock m_clock;
};

}  // namespace fvt
