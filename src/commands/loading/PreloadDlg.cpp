#include "commands/loading/PreloadDlg.h"

#include "app/FrameCommandHost.h"
#include "app/GlobalResources.h"
#include "app/TipSelector.h"
#include "document/ListTask.h"
#include "document/ListTaskChecker.h"
#include "document/TargetList.h"
#include "resources/Pictures.h"
#include "resources/strings/commands.h"
#include "resources/strings/foundation.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "shell/LocationText.h"
#include "uikit/drawing/DlgIcon.h"
#include "uikit/windows/ModalPump.h"
#include "uikit/windows/WindowUtil.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

namespace fvt {

namespace {

constexpr DWORD kIdleSleepMs = 100;
constexpr int kDotCycle = 11;
// Folders and files; hidden items are not visited.
constexpr SHCONTF kListFlags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;

// A text of the global resources, or of the string table when none are
// loaded.
std::wstring ResourceText(CGlobalResources::Text text)
{
    if (const CGlobalResources* resources = CGlobalResources::Get())
        return resources->GetText(text);
    std::wstring loaded;
    LoadResourceString(loaded, CGlobalResources::kTextIds[text]);
    return loaded;
}

// The tip the selector points at (then on to the next), in quotes; empty
// without tips.
std::wstring NextTipText()
{
    const CGlobalResources* resources = CGlobalResources::Get();
    CTipSelector* selector = CTipSelector::Get();
    if (!resources || !selector || resources->GetTips().empty())
        return {};
    const auto& tips = resources->GetTips();
    const int index = std::clamp(selector->Next(), 0, static_cast<int>(tips.size()) - 1);
    return resources->GetText(CGlobalResources::TEXT_TIP_OPEN) + std::next(tips.begin(), index)->second +
           resources->GetText(CGlobalResources::TEXT_TIP_CLOSE);
}

// Lone line feeds become CR LF, as a static control needs them.
std::wstring WithCrLf(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r'))
            out += L'\r';
        out += text[i];
    }
    return out;
}

}  // namespace

CPreloadDlg::CPreloadDlg() : m_listTask(std::make_shared<CListTask>())
{
    m_listThread.SetTask(std::make_shared<CShellListNextTask>());
}

CPreloadDlg::~CPreloadDlg()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    if (m_icon)
        ::DestroyIcon(m_icon);
}

CTargets& CPreloadDlg::GetResult()
{
    return m_listTask->m_targets;
}

CNaviPtr CPreloadDlg::GetNavi() const
{
    if (!m_request || m_request->m_skips == 0)
        return m_request;
    auto reached = std::make_shared<CNavi>();
    reached->Assign(*m_request);
    reached->m_skips = 0;
    reached->Set(IDListToLocationText(m_listTask->m_folder), L"");
    return reached;
}

int CPreloadDlg::Run(HWND parent)
{
    m_runInSend = ::InSendMessage() != FALSE;
    m_result = 0;
    m_endPending = false;
    if (!Create(parent)) {
        // A start that failed in WM_INITDIALOG has destroyed the window and
        // recorded why.
        if (m_result == 0) {
            m_err.Set(IDS_INTERNAL_ERROR, L"The loading dialog could not be created");
            m_result = IDCANCEL;
        }
        return m_result;
    }
    ShowWindow(SW_SHOWNA);
    bool quit = false;
    WPARAM quitCode = 0;
    while (m_hWnd && ::IsWindow(m_hWnd)) {
        if (!PumpMessage(m_hWnd, kIdleSleepMs, nullptr, nullptr)) {
            // Taken out so the loop does not spin on it, and queued again
            // for the enclosing loop once the dialog is gone.
            MSG msg{};
            if (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
                quitCode = msg.wParam;
            quit = true;
            End(IDCANCEL);
        }
        FinishPendingEnd();
    }
    // The wait a destruction inside another thread's message left undone.
    StopWorkers();
    if (quit)
        ::PostQuitMessage(static_cast<int>(quitCode));
    return m_result;
}

BOOL CPreloadDlg::OnInitDialog(HWND, LPARAM)
{
    if (const IFrameCommandHost* frame = IFrameCommandHost::Instance) {
        if (const HFONT font = frame->GetUIFont())
            SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    const HWND abort = GetDlgItem(IDABORT);
    if (::GetFocus() == abort)
        ::SetFocus(GetDlgItem(IDCANCEL));
    ::EnableWindow(abort, FALSE);
    // A click must not take the foreground from the frame.
    const LONG_PTR exStyle = ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    if (!(exStyle & WS_EX_NOACTIVATE))
        ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_NOACTIVATE);
    CenterWindow(::GetWindow(m_hWnd, GW_OWNER));
    SetDlgIcon(GetDlgItem(IDC_DIALOG_ICON), m_icon, MAKEINTRESOURCEW(IDI_PROGRAM));
    ShowTip();
    m_status = GetDlgItem(IDC_LOADING_STATUS);
    m_progress = GetDlgItem(IDC_LOADING_PROGRESS);
    m_phase = PHASE_STARTING;
    m_dots = 0;
    m_err = CSimpleErr();
    const bool started = GetResult().empty() ? StartListing() : StartPreload();
    if (started)
        StartTimer();
    return FALSE;
}

void CPreloadDlg::ShowTip()
{
    SetWindowTextString(GetDlgItem(IDC_LOADING_TIP), WithCrLf(NextTipText()));
}

bool CPreloadDlg::StartListing()
{
    m_listThread.SetOwner(m_hWnd, kListedMessage);
    CShellListNextTask& task = *m_listThread.GetTask();
    task.m_flags = kListFlags;
    task.m_skipEmpty = GetCurrentSetting().UI.SkipEmptyFolder;
    task.m_start = m_request ? m_request->ToItemIDList(false) : CItemIDList();
    task.m_step = m_request ? m_request->m_skips : 0;
    task.m_listTask = m_listTask;
    task.SetClient(&CListTaskChecker::GetFolderChecker());
    if (!m_listThread.Start()) {
        Fail(IDS_FAILED_START_LIST_THREAD);
        return false;
    }
    m_phase = PHASE_LISTING;
    return true;
}

LRESULT CPreloadDlg::OnListed(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    if (m_endPending || m_phase != PHASE_LISTING || wParam != reinterpret_cast<WPARAM>(&m_listThread))
        return 0;
    m_listThread.Stop();
    if (!HasErr())
        m_err = m_listThread.GetTask()->GetErr();
    if (HasErr()) {
        m_phase = PHASE_FAILED;
        End(IDCANCEL);
        return 0;
    }
    StartPreload();
    return 0;
}

bool CPreloadDlg::StartPreload()
{
    const CSetting& setting = GetCurrentSetting();
    m_pool.m_all = m_request && m_request->NeedsImageInfo();
    m_pool.Start(GetResult(), setting);
    m_pool.SetOwner(m_hWnd, kPreloadedMessage);
    m_pool.SetThreadCount(std::max(1, setting.System.ThreadCount));
    if (!m_pool.StartAll()) {
        Fail(IDS_FAILED_START_ATTRIBUTE_THREAD);
        return false;
    }
    m_phase = PHASE_PRELOADING;
    m_dots = 0;
    ::EnableWindow(GetDlgItem(IDABORT), TRUE);
    // Nothing to read: no worker will tell.
    if (m_pool.GetQueued() == 0)
        PostMessage(kPreloadedMessage);
    return true;
}

// The last result ends the dialog at once rather than on the next tick,
// which kept every open waiting up to a tick longer.
LRESULT CPreloadDlg::OnPreloaded(UINT, WPARAM, LPARAM, BOOL&)
{
    if (!m_endPending)
        CompleteIfPreloaded();
    return 0;
}

bool CPreloadDlg::CompleteIfPreloaded()
{
    // The finished count is read under its queue's lock: the workers append
    // to it meanwhile.
    if (m_phase == PHASE_PRELOADING && m_pool.GetDoneCount() >= static_cast<size_t>(m_pool.GetQueued()))
        m_phase = PHASE_COMPLETE;
    if (m_phase != PHASE_COMPLETE)
        return false;
    ShowProgress();
    Complete();
    return true;
}

void CPreloadDlg::OnTimer(UINT_PTR id)
{
    if (id != GetTimerId()) {
        SetMsgHandled(FALSE);
        return;
    }
    if (m_endPending || CompleteIfPreloaded())
        return;
    ShowProgress();
    ++m_dots;
}

void CPreloadDlg::ShowProgress()
{
    const bool preloading = m_phase == PHASE_PRELOADING || m_phase == PHASE_COMPLETE;
    std::wstring status = ResourceText(preloading ? CGlobalResources::TEXT_GET_ATTRIBUTES
                                                  : CGlobalResources::TEXT_CREATING_LIST);
    status.append(static_cast<size_t>(m_dots % kDotCycle), L'.');
    SetWindowTextString(m_status, WithCrLf(status));
    if (!preloading)
        return;
    // The 32-bit range: a 16-bit bound would wrap past 65,534 targets.
    const int queued = m_pool.GetQueued();
    const size_t done = std::min(m_pool.GetDoneCount(), static_cast<size_t>(queued));
    ::SendMessageW(m_progress, PBM_SETRANGE32, 0, queued + 1);
    ::SendMessageW(m_progress, PBM_SETPOS, done + 1, 0);
}

void CPreloadDlg::Complete()
{
    // Stopping waits for the workers, which cannot end while one waits for
    // the answer to a message this thread is still handling: a later tick
    // finishes.
    if (IsInForeignSend())
        return;
    m_pool.Stop();
    m_pool.ApplyResults(GetResult());
    End(IDOK);
}

void CPreloadDlg::OnCommand(UINT, int id, HWND)
{
    if (id == IDABORT && m_phase == PHASE_PRELOADING)
        End(IDABORT);
    else if (id == IDCANCEL)
        End(IDCANCEL);
    else
        SetMsgHandled(FALSE);
}

void CPreloadDlg::OnDpiChanged()
{
    SetDlgIcon(GetDlgItem(IDC_DIALOG_ICON), m_icon, MAKEINTRESOURCEW(IDI_PROGRAM));
}

void CPreloadDlg::Fail(UINT id)
{
    m_phase = PHASE_FAILED;
    m_err.Set(id);
    End(IDCANCEL);
}

bool CPreloadDlg::IsInForeignSend() const
{
    return !m_runInSend && ::InSendMessage();
}

void CPreloadDlg::End(int result)
{
    m_result = result;
    if (IsInForeignSend()) {
        // The threads hear the stop now; the loop ends the dialog once the
        // message is answered.
        m_endPending = true;
        m_listThread.Terminate(true);
        m_pool.CancelAll(true);
        ::EnableWindow(GetDlgItem(IDABORT), FALSE);
        ::EnableWindow(GetDlgItem(IDCANCEL), FALSE);
        return;
    }
    m_endPending = false;
    // Fresh random order keys for what is opened, after Abort too.
    if (result != IDCANCEL)
        ShuffleTargets(GetResult(), true, 0, GetCurrentSetting().InitialPath);
    DestroyWindow();
}

void CPreloadDlg::FinishPendingEnd()
{
    if (m_endPending && m_hWnd && !IsInForeignSend())
        End(m_result);
}

void CPreloadDlg::OnDestroy()
{
    StopTimer();
    // Destroyed with its owner inside a message another thread sent (a
    // worker's password prompt, left open while the frame closed): that
    // thread waits for the answer, so waiting for it here would never end.
    // The threads hear the stop now; Run waits for them once the message
    // is answered.
    if (IsInForeignSend()) {
        m_listThread.Terminate(true);
        m_pool.CancelAll(true);
        return;
    }
    StopWorkers();
}

void CPreloadDlg::StopWorkers()
{
    m_listThread.Stop();
    m_pool.Stop();
    // Nothing preloaded reaches the targets after Abort or Cancel.
    m_pool.DiscardResults();
}

}  // namespace fvt
