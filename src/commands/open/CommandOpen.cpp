#include "commands/open/CommandOpen.h"

#include "archive/PasswordManager.h"
#include "commands/loading/PreloadDlg.h"
#include "commands/open/CommandScrollTo.h"
#include "document/Doc.h"
#include "document/ListThread.h"
#include "document/NaviHistory.h"
#include "resources/strings/archive.h"
#include "resources/strings/commands.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "shell/LocationText.h"
#include "uikit/messages/Msg.h"
#include "view/MainView.h"

namespace fvt {

namespace {

// The document is marked opening and the view's loading paused for the
// open's life; both are undone however the open ends. The view is looked up
// again at the end: the frame may have gone while the dialog pumped.
class COpeningScope
{
public:
    explicit COpeningScope(CDoc& doc) : m_doc(doc)
    {
        m_doc.SetOpening(true);
        if (CMainView* view = FindCommandView())
            view->PauseLoading();
    }
    ~COpeningScope()
    {
        if (CMainView* view = FindCommandView())
            view->ResumeLoading();
        m_doc.SetOpening(false);
    }
    COpeningScope(const COpeningScope&) = delete;
    COpeningScope& operator=(const COpeningScope&) = delete;

private:
    CDoc& m_doc;
};

bool SameFilter(const CSearchTextPtr& a, const CSearchTextPtr& b)
{
    if (a == b || (!a && !b))
        return true;
    return a && b && a->IsEqual(*b);
}

// The index of the request's item among the shown targets (0 for no item);
// -1 when the item is not shown.
int FindShownItem(const CMainView& view, const std::wstring& name)
{
    if (name.empty())
        return 0;
    const CTargets& targets = view.GetShownTargets();
    for (size_t i = 0; i < targets.size(); ++i) {
        const CTargetPtr& target = targets[i];
        if (target && target->m_item &&
            ::CompareStringOrdinal(target->m_item->GetItemName().c_str(), -1, name.c_str(), -1, TRUE) == CSTR_EQUAL)
            return static_cast<int>(i);
    }
    return -1;
}

// Without a document nothing can be opening.
bool IsDocOpening()
{
    const CDoc* doc = CDoc::GetInstance();
    return doc && doc->IsOpening();
}

}  // namespace

CCommandOpen::CCommandOpen(::CMsg* msg) : CCommand(msg)
{
}

void CCommandOpen::SetNavi(const CNaviPtr& navi)
{
    if (!IsDocOpening())
        m_navi = navi;
}

void CCommandOpen::SetRecordHistory(bool recordHistory)
{
    if (!IsDocOpening())
        m_recordHistory = recordHistory;
}

void CCommandOpen::SetRelist(bool relist)
{
    if (!IsDocOpening())
        m_relist = relist;
}

void CCommandOpen::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    CDoc& doc = GetCommandDoc();
    if (doc.IsOpening())
        throw my::CException(IDS_NOW_OPENING);
    if (!m_navi)
        ThrowInternalError(L"CCommandOpen::ExecImpl\nno location to open");
    // What the view, the history and the stored paths keep is the path a
    // person reads, also for a shell text stored by an earlier version.
    m_navi->m_path = ToLocationText(m_navi->m_path);
    CSimpleErr missing;
    if (CheckPathMissing(m_navi->m_path, missing)) {
        // The ancestor keeps its separator; the shown record must not, so
        // that it compares equal with a later request for the same folder.
        NormalizeFolderPath(m_navi->m_path);
        m_msg->ShowError(missing);
    }
    const CSetting& setting = GetCurrentSetting();
    if (!m_keepSortType && (setting.UI.UIFlags & UIFlags::ResetSortTypeOnOpen))
        m_navi->m_sortType = setting.UI.DefaultSortType;
    if (ScrollIfSameLocation())
        return;
    RunOpen(doc);
}

bool CCommandOpen::ScrollIfSameLocation()
{
    CMainView* view = FindCommandView();
    const CNaviPtr shown = view ? view->GetCurrentNavi() : nullptr;
    if (!m_navi || !shown)
        return false;
    if (m_navi->m_skips != 0 || m_navi->m_sideViewIndex != GetSideViewIndex() ||
        m_navi->m_sortType != shown->m_sortType)
        return false;
    if (!SameFilter(m_navi->m_searchFilter, shown->m_searchFilter) || !IsSameLocation(m_navi->m_path, shown->m_path))
        return false;
    const int index = FindShownItem(*view, m_navi->m_itemName);
    if (index < 0)
        return false;
    CCommandScrollTo scroll(m_msg, index, 0, true);
    scroll.ExecImpl(true);
    return true;
}

void CCommandOpen::RunOpen(CDoc& doc)
{
    doc.GetListThread()->Stop();
    const COpeningScope opening(doc);
    // Each open asks once per protected archive: a prompt cancelled before
    // holds only for the open it came in.
    if (CPasswordManager* passwords = CPasswordManager::GetInstance())
        passwords->ClearCanceledPath();
    CNaviHistory& history = GetNaviHistory();
    if (m_recordHistory) {
        if (const CNaviPtr current = CNavi::GetCurrent(false))
            history.Replace(current);
    }
    CPreloadDlg dialog;
    dialog.SetFontSetting(GetCurrentSetting().Design.DlgFont, false);
    dialog.SetRequest(m_navi);
    if (!m_relist)
        dialog.GetResult() = doc.GetTargets();
    if (dialog.Run(GetCommandFrameWindow()) == IDCANCEL) {
        doc.FireTargetsChanged(CDocChangeEvent{DocChangeEventFlags::Canceled, CNavi::GetCurrent(false), nullptr});
    } else {
        const CNaviPtr opened = dialog.GetNavi();
        if (m_recordHistory)
            history.Push(opened);
        doc.SetTargets(dialog.GetResult(), CDocChangeEvent{0, opened, nullptr});
    }
    // A cancelled password prompt is the user's answer: the archive stays
    // closed, as after Cancel of the loading dialog.
    if (dialog.GetErr().m_id && dialog.GetErr().m_id != IDS_PASSWORD_DECLINED)
        throw my::CException(dialog.GetErr());
}

}  // namespace fvt
