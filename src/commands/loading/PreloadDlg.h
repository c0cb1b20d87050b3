#pragma once

#include "atl/AtlCrack.h"
#include "document/Navi.h"
#include "document/PreloadThread.h"
#include "document/Target.h"
#include "foundation/Exception.h"
#include "foundation/SingleTaskThread.h"
#include "resources/Dialogs.h"
#include "shell/ShellListNextTask.h"
#include "uikit/dialog_templates/TemplateDlg.h"
#include "uikit/timers/SingleTimer.h"
#include "uikit/windows/DialogDpi.h"

#include <windows.h>

#include <memory>

namespace fvt {

class CListTask;

// The loading dialog every open passes through: lists the requested place
// on a thread of its own (walking to the next or previous folder first when
// the request steps), then reads the image information of the first targets
// on a pool, while the window shows a tip, a status line and the progress.
// Modeless with a loop of its own, so Run blocks like a modal dialog but
// never takes the foreground; input to the thread's other windows is
// dropped meanwhile. Abort opens what was listed without waiting for the
// information, Cancel opens nothing.
//
// The caller sets the font (SetFontSetting) and the request, may put targets
// into GetResult() to skip the listing, runs it, then reads the result, the
// location and the error record (set when the open failed).
class CPreloadDlg : public CTemplateDlgImpl<CPreloadDlg>,
                    public CSingleTimerImpl<CPreloadDlg, 200, 1>,
                    public CDialogDpiImpl<CPreloadDlg>,
                    public CHasErr<CSimpleErr>
{
public:
    enum { IDD = IDD_LOADING };
    static constexpr UINT kListedMessage = WM_APP;
    static constexpr UINT kPreloadedMessage = WM_APP + 1;

    enum PreloadPhase : int {
        PHASE_FAILED = -1,
        PHASE_STARTING = 0,
        PHASE_LISTING = 1,
        PHASE_PRELOADING = 2,
        PHASE_COMPLETE = 3,
    };

    using CListingThread = CSingleTaskThread<CShellListNextTask, 1, 0, 0>;

    CPreloadDlg();
    ~CPreloadDlg() override;
    CPreloadDlg(const CPreloadDlg&) = delete;
    CPreloadDlg& operator=(const CPreloadDlg&) = delete;

    // What to open; may be empty (nothing is listed then).
    void SetRequest(CNaviPtr request) { m_request = std::move(request); }
    const CNaviPtr& GetRequest() const { return m_request; }

    // Shows the dialog owned by parent and runs its loop until the window is
    // gone: IDOK when every queued target was read, IDABORT after Abort,
    // IDCANCEL after Cancel or a failure (the error record tells which). A
    // quit message that arrives meanwhile ends it as Cancel and is queued
    // again before Run returns.
    int Run(HWND parent);

    // The listing's targets: what the caller put in before the run, else
    // what was listed. Valid after the run.
    CTargets& GetResult();
    // The request itself for an ordinary open; after a step, a copy that
    // names the folder reached (no item, no step); empty without request.
    CNaviPtr GetNavi() const;

    int GetPhase() const { return m_phase; }
    const CListingThread& GetListThread() const { return m_listThread; }

    BEGIN_MSG_MAP_EX(CPreloadDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        MSG_WM_TIMER(OnTimer)
        MSG_WM_COMMAND(OnCommand)
        CHAIN_MSG_MAP(CDialogDpiImpl<CPreloadDlg>)
        MESSAGE_HANDLER(kListedMessage, OnListed)
        MESSAGE_HANDLER(kPreloadedMessage, OnPreloaded)
        MSG_WM_DESTROY(OnDestroy)
    END_MSG_MAP()

private:
    friend class CDialogDpiImpl<CPreloadDlg>;

    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnTimer(UINT_PTR id);
    void OnCommand(UINT notifyCode, int id, HWND control);
    // After the dialog manager scaled the dialog: the icon at its control's
    // new size.
    void OnDpiChanged();
    LRESULT OnListed(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnPreloaded(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void OnDestroy();

    void ShowTip();
    bool StartListing();
    bool StartPreload();
    void ShowProgress();
    // Completes once every queued target was read; true when it did.
    bool CompleteIfPreloaded();
    void Complete();
    void Fail(UINT id);
    // Ends the run with result; deferred while this thread answers a message
    // another thread sent during the run (a worker's password prompt): the
    // sender may be one of the threads the end waits for.
    void End(int result);
    bool IsInForeignSend() const;
    void FinishPendingEnd();
    void StopWorkers();

    HICON m_icon = nullptr;
    CNaviPtr m_request;
    std::shared_ptr<CListTask> m_listTask;
    int m_phase = PHASE_STARTING;
    int m_dots = 0;
    int m_result = 0;
    HWND m_status = nullptr;
    HWND m_progress = nullptr;
    CListingThread m_listThread;
    CPreloadThread m_pool;
    // Whether Run itself was called inside a message sent by another thread.
    bool m_runInSend = false;
    bool m_endPending = false;
};

}  // namespace fvt
