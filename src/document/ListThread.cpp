#include "document/ListThread.h"

#include "document/DocChangeEvent.h"
#include "document/ListThreadHost.h"
#include "document/LoadTask.h"
#include "document/Navi.h"
#include "document/Target.h"
#include "document/TargetList.h"
#include "document/TargetSort.h"
#include "resources/strings/foundation.h"
#include "shell/ShellFolder.h"

#include <shlobj.h>

#include <algorithm>

namespace fvt {

namespace {

// Whether a file-system path is known not to exist; an unreachable or
// unreadable one may still exist and does not count.
bool IsPathMissing(const std::wstring& path)
{
    if (path.empty() || ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool IsPlaceMissing(const CItemIDListHandle& place)
{
    std::wstring path;
    return SUCCEEDED(GetPathFromIDList(place, path)) && IsPathMissing(path);
}

}  // namespace

CListThread::CListThread(IListThreadHost& doc) : m_doc(doc)
{
    SetTask(std::make_shared<CListTask>());
}

CListThread::~CListThread()
{
    // The thread uses this object: nothing may be left to a later poll.
    SetExit(true);
    EndListing(false);
}

unsigned CListThread::Execute()
{
    const unsigned exitCode = CSingleTaskThread::Execute();
    const CListTask& task = *GetTask();
    if (task.HasErr() && task.GetErr().m_id != IDS_TERMINATED_BY_USER)
        m_placeMissing = IsPlaceMissing(task.m_folder);
    return exitCode;
}

void CListThread::Request(UINT8 kind)
{
    m_requested = true;
    if (kind != REFRESH)
        m_kind = kind;
    StartThread();
}

void CListThread::StartThread()
{
    if (!m_requested || IsExit())
        return;
    if (m_endPending) {
        m_startAfterEnd = true;
        return;
    }
    if (m_state == RUNNING) {
        Terminate(true);
        m_state = RESTART;
        return;
    }
    if (m_state == RESTART)
        return;
    // A thread left over from a failed wait still owns the task.
    if (IsRunning()) {
        m_state = RUNNING;
        return;
    }
    const CNaviPtr navi = CNavi::GetCurrent(true);
    if (!navi)
        return;
    const CItemIDList folder = navi->ToItemIDList(false);
    if (folder.IsNull()) {
        // The place is gone: nothing is left to show.
        if (IsPathMissing(ToFileSystemPath(navi->m_path, false))) {
            const UINT8 kind = m_kind;
            m_requested = false;
            m_kind = REFRESH;
            ApplyEmpty(navi, kind);
        }
        return;
    }
    CListTask& task = *GetTask();
    task.m_targets.clear();
    task.SetFolder(folder);
    task.m_needInfo = navi->NeedsImageInfo() ? NEED_INFO : 0;
    m_listedPath = navi->m_path;
    m_placeMissing = false;
    if (Start())
        m_state = RUNNING;
}

bool CListThread::PollCompletion()
{
    if (m_endPending) {
        FinishPendingEnd();
        return false;
    }
    if (!m_requested || m_state == IDLE || IsExit())
        return false;
    if (!Wait(0))
        return false;
    // A change reported while the listing ran may have come after it read
    // the place: its result is stale, so it is listed again.
    const bool restart = m_state == RESTART;
    m_state = IDLE;
    if (restart) {
        GetTask()->m_targets.clear();
        StartThread();
        return false;
    }
    if (ApplyResult() == Outcome::CANCELLED) {
        StartThread();
        return false;
    }
    return true;
}

void CListThread::Stop()
{
    Terminate(true);
    EndListing(true);
}

void CListThread::Shutdown()
{
    SetExit(true);
    EndListing(true);
}

void CListThread::EndListing(bool mayDefer)
{
    m_startAfterEnd = false;
    if (HANDLE handle = GetThreadHandle()) {
        // Inside a message another thread sent, perhaps the listing's own
        // password prompt, the listing may wait for this very handler to
        // return: the next poll finishes the stop instead.
        if (mayDefer && ::InSendMessage()) {
            m_endPending = true;
            return;
        }
        WaitAnsweringSentMessages(*this, handle);
    }
    m_endPending = false;
    GetTask()->m_targets.clear();
    m_state = IDLE;
}

void CListThread::FinishPendingEnd()
{
    if (!Wait(0))
        return;
    m_endPending = false;
    GetTask()->m_targets.clear();
    m_state = IDLE;
    if (m_startAfterEnd) {
        m_startAfterEnd = false;
        StartThread();
    }
}

CListThread::Outcome CListThread::ApplyResult()
{
    CListTask& task = *GetTask();
    if (task.GetErr().m_id == IDS_TERMINATED_BY_USER) {
        task.m_targets.clear();
        return Outcome::CANCELLED;
    }
    m_requested = false;
    const UINT8 kind = m_kind;
    m_kind = REFRESH;

    const CNaviPtr navi = CNavi::GetCurrent(true);
    if (navi && IsListedPlace(*navi)) {
        // A failed listing is partial: the list stays as it was, unless the
        // place itself is gone.
        if (!task.HasErr())
            Merge(navi, kind);
        else if (m_placeMissing)
            ApplyEmpty(navi, kind);
    }
    task.m_targets.clear();
    return Outcome::APPLIED;
}

bool CListThread::IsListedPlace(const CNavi& navi) const
{
    const CItemIDList current = navi.ToItemIDList(false);
    if (!current.IsNull())
        return ::ILIsEqual(current, GetTask()->m_folder) != FALSE;
    // A place that vanished no longer parses; its text still names it.
    return m_placeMissing && navi.m_path == m_listedPath;
}

void CListThread::Merge(const CNaviPtr& navi, UINT8 kind)
{
    CTargets& fresh = GetTask()->m_targets;
    const CTargets& old = m_doc.GetTargets();
    // Both lists are in name order, so one forward walk pairs them.
    CTargets added;
    if (!fresh.empty()) {
        const CComparer comparer(fresh, SortType::FNAME);
        auto cursor = old.begin();
        for (const CTargetPtr& target : fresh) {
            cursor = std::lower_bound(cursor, old.end(), target, comparer);
            if (cursor != old.end() && comparer.Compare(target, *cursor) == 0)
                target->TakeOver(**cursor, kind == REFRESH);
            else
                added.push_back(target);
        }
    }
    const DWORD seed = m_doc.GetRandomSortSeed();
    if (navi->m_sortType == SortType::RANDOM)
        ShuffleTargetsWithSeed(added, seed, static_cast<size_t>(MaxRandomKey(old) + 1));
    else
        ShuffleTargetsWithSeed(fresh, seed, 0);
    SetDocTargets(fresh, navi, kind);
}

void CListThread::ApplyEmpty(const CNaviPtr& navi, UINT8 kind)
{
    SetDocTargets(CTargets(), navi, kind);
}

void CListThread::SetDocTargets(const CTargets& targets, const CNaviPtr& navi, UINT8 kind)
{
    CDocChangeEvent event;
    event.m_flags = DocChangeEventFlags::Update | (kind != REFRESH ? DocChangeEventFlags::Reload : 0);
    event.m_navi = navi;
    // The document copies the list; the task's copy is emptied afterwards.
    m_doc.SetTargets(targets, event);
}

}  // namespace fvt
