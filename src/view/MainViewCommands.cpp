/*
 * Works out which pictures a command applies to, and keeps the points, focus and row counts that
 * commands leave behind. ResolveCommandTarget picks a single index, while the Get...Targets
 * methods collect lists from the selection, the focus or the visible page. All of them read
 * m_shownTargets and check indexes against it, since the focus and the layout's first index can
 * lie outside the list. Failures a user should hear of are thrown as my::CException with a message
 * id.
 */
#include "resources/strings/document.h"
#include "resources/strings/view.h"
#include "view/MainView.h"

#include "foundation/Exception.h"
#include "foundation/ResString.h"
#include "settings/Setting.h"
#include "uikit/messages/ProgramMsg.h"
#include "view/ViewCommands.h"

#include <string>

namespace fvt {

namespace {

bool IsValid(const CTargets& targets, int index)
{
    return index >= 0 && index < static_cast<int>(targets.size());
}

}  // namespace

// The order of the tests sets the priority, not the values of the bits: focus, command point,
// selection, single cell, page start, page end. The flags are overwritten only with the source
// that answered, so an exception leaves the request as it was.
int CMainView::ResolveCommandTarget(DWORD& flags) const
{
    if (m_shownTargets.empty())
        throw my::CException(IDS_TARGET_FILE_EMPTY);
    if (!m_layout)
        throw my::CException(IDS_NO_LAYOUT);
    const int last = static_cast<int>(m_shownTargets.size()) - 1;
    const auto answer = [&flags](DWORD source, int index) {
        flags = source;
        return index;
    };
    if ((flags & TargetFocused) && IsValid(m_shownTargets, m_focusedIndex))
        return answer(TargetFocused, m_focusedIndex);
    if ((flags & TargetCommandPoint) && m_commandPoint) {
        CCellPos pos;
        const int index = m_layout->GetCellPos(*m_commandPoint, pos)
                              ? m_layout->IndexFromCell(m_layout->m_first, pos.column, pos.row)
                              : -1;
        if (IsValid(m_shownTargets, index))
            return answer(TargetCommandPoint, index);
        // With 10 targets last is 9: a point in a cell that maps to index 10 answers 9 when
        // TargetPointPastEnd is asked for, else 0 under TargetPointOnNothing. With neither flag
        // the search goes on to the selection.
        if ((flags & TargetPointPastEnd) && index > last)
            return answer(TargetPointPastEnd, last);
        if (flags & TargetPointOnNothing)
            return answer(TargetPointOnNothing, 0);
    }
    if (flags & (TargetFirstSelected | TargetLastSelected)) {
        int first = -1, lastSelected = -1;
        for (int i = 0; i <= last; ++i) {
            if (m_shownTargets[i]->IsSelected()) {
                first = first < 0 ? i : first;
                lastSelected = i;
            }
        }
        if (first >= 0)
            return (flags & TargetFirstSelected) ? answer(TargetFirstSelected, first)
                                                 : answer(TargetLastSelected, lastSelected);
    }
    const int firstIndex = m_layout->m_first;
    if ((flags & TargetSingleSlot) && m_layout->m_last == firstIndex + 1 && IsValid(m_shownTargets, firstIndex))
        return answer(TargetSingleSlot, firstIndex);
    if (flags & TargetPageStart)
        return answer(TargetPageStart, IsValid(m_shownTargets, firstIndex) ? firstIndex : 0);
    if (flags & TargetPageEnd) {
        // A full page's last cell: first 8 with 2 rows and 2 columns gives 11, and with only 10
        // targets the answer falls back to 9.
        const int end = firstIndex + m_layout->m_rows * m_layout->m_cols - 1;
        return answer(TargetPageEnd, IsValid(m_shownTargets, end) ? end : last);
    }
    throw my::CException(IDS_COMMAND_TARGET_NONE);
}

int CMainView::TryResolveCommandTarget(DWORD& flags) const
{
    try {
        return ResolveCommandTarget(flags);
    } catch (...) {
        flags = 0;
        return -1;
    }
}

std::shared_ptr<CTarget> CMainView::GetCurrentTarget(bool validOnly) const
{
    if (!m_layout)
        return nullptr;
    int index = m_layout->m_first;
    // Without validOnly, a page that begins before the list counts as beginning at its first
    // target.
    if (!validOnly && index < 0)
        index = 0;
    return IsValid(m_shownTargets, index) ? m_shownTargets[index] : nullptr;
}

int CMainView::GetSortType() const
{
    return m_navi ? static_cast<int>(m_navi->m_sortType) : -1;
}

// Takes the selection, then the focused target, then the visible page if the settings allow it.
// usedVisible is true only in the last case, so the caller can tell that the user picked none of
// these himself.
bool CMainView::GetSelectedTargets(CTargets& targets, bool& usedVisible) const
{
    usedVisible = false;
    targets.clear();
    for (const CTargetPtr& target : m_shownTargets) {
        if (target->IsSelected())
            targets.push_back(target);
    }
    if (!targets.empty())
        return true;
    // While the context menu is open the focus does not stand in for a missing selection.
    if (IsValid(m_shownTargets, m_focusedIndex) && !m_commands.IsContextMenuShowing()) {
        targets.push_back(m_shownTargets[m_focusedIndex]);
        return true;
    }
    if (!GetSetting().UI.HasEditFlags(EditFlags::CanEditVisibleFiles))
        return false;
    usedVisible = GetVisibleTargets(targets);
    return usedVisible;
}

// The reverse of GetSelectedTargets: a valid focus wins even when other targets are selected.
bool CMainView::GetFocusedTargets(CTargets& targets) const
{
    targets.clear();
    if (IsValid(m_shownTargets, m_focusedIndex)) {
        targets.push_back(m_shownTargets[m_focusedIndex]);
        return true;
    }
    for (const CTargetPtr& target : m_shownTargets) {
        if (target->IsSelected())
            targets.push_back(target);
    }
    return !targets.empty();
}

bool CMainView::GetVisibleTargets(CTargets& targets) const
{
    targets.clear();
    if (!m_layout)
        return false;
    const int first = m_layout->m_first;
    const int end = first + m_layout->m_rows * m_layout->m_cols;
    // A page may begin before the list: first -1 with two cells gives end 1, so only target 0 is
    // taken.
    for (int i = std::max(0, first); i < end && i < static_cast<int>(m_shownTargets.size()); ++i)
        targets.push_back(m_shownTargets[i]);
    return !targets.empty();
}

bool CMainView::ConfirmVisibleTargets(UINT messageId, size_t count) const
{
    // Nothing to act on is an error even when the settings ask no question.
    if (count == 0)
        throw my::CException(IDS_NO_SELECTION);
    if (!GetSetting().UI.HasEditFlags(EditFlags::QueryEditVisibleFiles))
        return true;
    const CSimpleErr question(messageId, std::to_wstring(count));
    return GetMsgSink().Show(question.m_text, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

bool CMainView::HitTestCommandTarget(bool doIt)
{
    if (!m_layout)
        throw my::CException(IDS_NO_LAYOUT);
    if (!m_commandPoint || m_commands.IsContextMenuShowing())
        return false;
    // A hit on a real target leaves the command to the caller; anywhere else "As first" takes
    // over, with doIt merely passed on.
    const int index = m_layout->HitTest(*m_commandPoint);
    if (IsValid(m_shownTargets, index))
        return false;
    m_commands.ExecAsFirst(doIt);
    return true;
}

void CMainView::SetCommandPoint(const std::optional<POINT>& point)
{
    // Each call makes a new point instead of changing the old one, so whoever still holds the
    // former pointer keeps its value.
    m_commandPoint = point ? std::make_shared<POINT>(*point) : nullptr;
}

void CMainView::SetZoomPoint(const std::optional<POINT>& point)
{
    m_zoomPoint = point ? std::make_shared<POINT>(*point) : nullptr;
}

bool CMainView::GetAnchorPoint(POINT& point) const
{
    if (!m_zoomPoint)
        return false;
    point = *m_zoomPoint;
    return true;
}

void CMainView::SetFocusIndex(int index)
{
    m_focusedIndex = index;
    InvalidateRect(nullptr, TRUE);
}

void CMainView::StoreLayoutState()
{
    CSetting& setting = GetSetting();
    if (m_layout)
        setting.Layout.StoreFromLayout(*m_layout, !setting.InitialPath.Fixed);
    // Written after StoreFromLayout, and even without a layout, so that the view's own row counts
    // are the ones that remain.
    setting.Layout.ZoomedRows = m_zoomedRows;
    setting.Layout.SingledRows = m_singledRows;
}

}  // namespace fvt
