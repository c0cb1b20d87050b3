#include "resources/strings/view.h"
#include "view/MainView.h"

#include "archive/FileItem.h"
#include "document/ListThread.h"
#include "document/LoadThread.h"
#include "document/TargetList.h"
#include "document/TargetMatch.h"
#include "document/TargetSort.h"
#include "foundation/Path.h"
#include "render/layout/LayoutParam.h"
#include "render/renderers/MsgRenderer.h"
#include "settings/Setting.h"
#include "uikit/messages/ProgramMsg.h"
#include "view/ActionPosition.h"
#include "view/MainViewCtrler.h"
#include "view/ViewCommands.h"

#include <algorithm>

namespace fvt {

namespace {

// A shown-list index range as the texture range reads it.
class CIndexRange : public CVisibleTargetRange
{
public:
    CIndexRange(int first, int last) : m_first(first), m_last(last) {}
    int GetFirstVisibleIndex() const override { return m_first; }
    int GetLastVisibleIndex() const override { return m_last; }

private:
    int m_first;
    int m_last;
};

// Layout notices of a step that the user never sees.
bool IsSilentStepMessage(UINT id)
{
    static const UINT silent[] = {IDS_SCROLL_COOL_TIME,         IDS_ACTION_NO_EFFECT,         IDS_ACTION_ALREADY_DONE,
                                  IDS_NO_MORE_IMAGE_AREA_ABOVE, IDS_NO_MORE_IMAGE_AREA_BELOW, IDS_NO_MORE_IMAGE_AREA};
    return std::find(std::begin(silent), std::end(silent), id) != std::end(silent);
}

bool IsValidIndex(const CTargets& targets, int index)
{
    return index >= 0 && index < static_cast<int>(targets.size());
}

}  // namespace

void CMainView::PushAction(const CActionPtr& action, bool runNow)
{
    WakeTicks();
    const bool merged = m_action->Merge(action.get());
    if (m_motion)
        m_motion->m_speed = merged ? m_action->GetSpeed() : m_action->GetBaseSpeed();
    if (!merged)
        m_action = action;
    if (runNow)
        StepAction();
    else if (m_hWnd)
        // The next tick runs it: asked for now, not at the timer's next
        // period, which under load came 20-60 ms after the key. A posted
        // tick also comes before the next key waiting in the queue, which
        // would otherwise replace an action no tick had run yet.
        PostMessageW(WM_APP);
}

bool CMainView::StepAction()
{
    m_motion.reset();
    CLayoutPtr layout;
    CMotionPtr motion;
    try {
        m_action->Execute(*this, layout, motion, m_layout, m_shownTargets);
    } catch (const my::CException& e) {
        ShowStepError(e);
        return false;
    }
    if (!layout)
        return true;
    // The first frame shows the motion's first step: one at its start
    // repeats the page on the screen and holds the change back a present.
    if (motion && motion->m_progress < 1.0)
        motion->m_progress = std::min(1.0, motion->m_progress + m_tickPeriod * motion->m_speed / 1000.0);
    if (motion && motion->m_progress < 1.0)
        m_motion = motion;
    const bool same = m_layout && layout->IsSameCellSize(*m_layout) && layout->IsSameRange(*m_layout) &&
                      layout->m_rate == m_layout->m_rate && layout->m_rows == m_layout->m_rows;
    m_layout = layout;
    CLayoutParam::PlaceImages(*m_layout);
    m_ctrler->OnActionStepped(m_action);
    InvalidateRect(nullptr, TRUE);
    SweepTextures();
    m_stepListeners.Fire(this, nullptr);
    if (!same)
        m_loadThread->Schedule();
    return true;
}

void CMainView::ShowStepError(const my::CException& e)
{
    if (IsSilentStepMessage(e.m_id) || m_commands.IsContextMenuShowing())
        return;
    (m_stepMsg ? *m_stepMsg : static_cast<::CMsg&>(m_instantMsg)).Show(e.m_text, MB_ICONERROR);
}

void CMainView::SweepTextures()
{
    if (m_motion) {
        const CIndexRange visible(m_motion->GetStartIndex(), m_motion->GetEndIndex());
        m_sweeper.Shrink(m_shownTargets, nullptr, &visible);
    } else if (m_layout) {
        const CIndexRange visible(m_layout->m_indexOffset, m_layout->m_end);
        m_sweeper.Shrink(m_shownTargets, &visible, nullptr);
    }
}

// The back buffer's size; while the device waits for start-up's Direct3D
// object, the client size it will take, so that the loads need not wait.
SIZE CMainView::GetLayoutSize() const
{
    if (m_state.m_device || !IsAwaitingObject())
        return GetPresentSize();
    const RECT client = GetClientRect();
    return {client.right - client.left, client.bottom - client.top};
}

void CMainView::Recalc()
{
    const SIZE size = GetLayoutSize();
    if (!m_layout || size.cx <= 0 || size.cy <= 0)
        return;
    PushAction(std::make_shared<CActionRecalc>(size, ActionFlags::NoMotion), true);
}

void CMainView::ApplyNewFirst(int first)
{
    if (m_layout) {
        auto layout = std::make_shared<CLayout>(*m_layout);
        layout->m_first = first;
        m_layout = layout;
    }
}

void CMainView::OnDocTargetsChanged(void*, void* argument)
{
    const auto* event = static_cast<const CDocChangeEvent*>(argument);
    if (!event || (event->m_flags & DocChangeEventFlags::Canceled))
        return;
    m_loadThread->CancelAll();
    const bool isNew = !(event->m_flags & DocChangeEventFlags::Update);
    m_navi = event->m_navi;
    ApplyNewFirst(RebuildTargets(isNew, m_navi));
    if (isNew && m_layout) {
        const CLayoutSetting& layout = GetSetting().Layout;
        auto changed = std::make_shared<CLayout>(*m_layout);
        changed->m_ratio = CalcRatio(m_docTargets, layout.RatioType, layout.CustomRatio);
        m_layout = changed;
    }
    if (IMsgBand* band = GetMsgBand())
        band->UpdateText();
    Recalc();
    InvalidateRect(nullptr, FALSE);
    m_loadThread->Schedule();
    WakeTicks();
}

void CMainView::OnFileFilterChanged()
{
    if (!m_navi)
        return;
    m_loadThread->CancelAll();
    ApplyNewFirst(RebuildTargets(false, m_navi));
    // Else the band, which shows when the filters hide every file, counts
    // the files shown before.
    if (IMsgBand* band = GetMsgBand())
        band->UpdateText();
    Recalc();
    InvalidateRect(nullptr, FALSE);
    m_loadThread->Schedule();
}

int CMainView::RebuildTargets(bool isNew, const CNaviPtr& navi)
{
    const int oldFirst = m_layout ? m_layout->m_first : 0;
    const CTargetPtr firstTarget =
        m_shownTargets.empty() ? nullptr : m_shownTargets[IsValidIndex(m_shownTargets, oldFirst) ? oldFirst : 0];
    const int offset = oldFirst < 0 ? oldFirst : 0;
    const CTargetPtr anchorTarget = IsValidIndex(m_shownTargets, m_anchorIndex) ? m_shownTargets[m_anchorIndex] : nullptr;

    m_docTargets = m_doc.GetTargets();
    const SortType sort = navi ? navi->m_sortType : SortType::FNAME;
    m_sortedTargets = m_docTargets;
    if (navi)
        SortTargets(m_sortedTargets, sort, nullptr);
    RenumberTargetSelection(m_sortedTargets);

    CTargets unfiltered;
    ExcludeTargets(GetSetting().Search.FileFilters, unfiltered, m_sortedTargets);
    m_shownTargets.clear();
    for (const CTargetPtr& target : unfiltered) {
        if (!navi || !navi->m_searchFilter || TestTarget(*navi->m_searchFilter, *target))
            m_shownTargets.push_back(target);
    }
    // Positions count in the shown list: an update may still hold textures
    // anywhere in it.
    m_sweeper.Reset(m_shownTargets, isNew);

    if (!isNew) {
        m_anchorIndex = anchorTarget ? FindTargetIndex(m_shownTargets, sort, anchorTarget, nullptr) : 0;
        return firstTarget ? FindTargetIndex(m_shownTargets, sort, firstTarget, &offset) : offset;
    }
    m_anchorIndex = 0;
    if (!navi || navi->m_itemName.empty())
        return 0;
    const auto named = std::find_if(m_sortedTargets.begin(), m_sortedTargets.end(), [&](const CTargetPtr& target) {
        return target->m_item && ::CompareStringOrdinal(target->m_item->GetItemName().c_str(), -1,
                                                        navi->m_itemName.c_str(), -1, TRUE) == CSTR_EQUAL;
    });
    if (named == m_sortedTargets.end()) {
        std::wstring asked = navi->m_path;
        AppendBackslash(asked, navi->m_itemName);
        CSimpleErr missing;
        missing.Set(IDS_FILE_NOT_FOUND_OPEN_FIRST, asked, navi->m_path);
        GetMsgSink().ShowError(missing);
        return 0;
    }
    return FindTargetIndex(m_shownTargets, sort, *named, nullptr);
}

void CMainView::PauseLoading()
{
    m_loadThread->Pause();
}

void CMainView::ResumeLoading()
{
    m_loadThread->Resume();
    WakeTicks();
}

void CMainView::ScheduleLoads()
{
    m_loadThread->Schedule();
    WakeTicks();
}

void CMainView::StopLoading()
{
    m_loadThread->Stop();
}

}  // namespace fvt
