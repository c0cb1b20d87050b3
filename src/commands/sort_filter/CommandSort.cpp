/*
 * Turns a chosen sort id into a new navigation record and shows the location in that order. The
 * record is a copy of the shown one with only the sort type changed. If the order needs image
 * sizes that some targets lack, the inherited open takes the copy over; otherwise it goes into the
 * history and a change event makes the document's listeners follow.
 */
#include "commands/sort_filter/CommandSort.h"

#include "archive/FileItem.h"
#include "atl/AtlUpdateUI.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/ShownLocation.h"
#include "document/Doc.h"
#include "document/NaviHistory.h"
#include "document/TargetList.h"
#include "resources/CommandIds.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "view/MainView.h"

namespace fvt {

namespace {

constexpr int kSortTypeCount = 11;

// The order chosen while shown reverses: odd types are the reversed forms
// of the even ones below them. Random is never reversed.
SortType NextSortType(SortType chosen, SortType shown)
{
    if (chosen != shown || chosen == SortType::RANDOM)
        return chosen;
    // Flips the lowest bit: 4 chosen while 4 is shown gives 5, and 5 chosen while 5 is shown gives
    // 4.
    const DWORD value = static_cast<DWORD>(chosen);
    return static_cast<SortType>((value & 1) ? value - 1 : value + 1);
}

// Stores the item the command is aimed at by name, since its index does not survive a reordering.
// Without a view, a target or an item the record keeps the name it had.
void NameMeantTarget(CNavi& navi)
{
    const CMainView* view = FindCommandView();
    if (!view)
        return;
    DWORD flags = CMainView::TargetMeant;
    const int index = view->TryResolveCommandTarget(flags);
    if (index < 0)
        return;
    const CTargetPtr& target = view->GetShownTargets()[static_cast<size_t>(index)];
    if (target->m_item)
        navi.m_itemName = target->m_item->GetItemName();
}

}  // namespace

CCommandSort::CCommandSort(::CMsg* msg, int sortType) : CCommandOpen(msg), m_sortType(sortType)
{
    m_relist = false;
    // An order that needs the re-open must survive "ResetSortTypeOnOpen".
    m_keepSortType = true;
}

std::shared_ptr<::CCommand> CCommandSort::Create(::CMsg* msg, UINT id)
{
    // Relies on the ids running in the same sequence as the SortType values.
    return std::make_shared<CCommandSort>(msg, static_cast<int>(id - ID_SORT_FNAME));
}

void CCommandSort::UpdateUI(WTL::CUpdateUIBase& ui)
{
    const CMainView* view = FindCommandView();
    int current = view ? view->GetSortType() : -1;
    if (current < 0)
        current = static_cast<int>(GetCurrentSetting().InitialPath.SortType);
    for (int type = 0; type < kSortTypeCount; ++type)
        ui.UISetRadio(ID_SORT_FNAME + type, type == current);
}

void CCommandSort::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    const CNaviPtr navi = GetShownNavi(false);
    CDoc& doc = GetCommandDoc();
    const CLoadingPause pause(FindCommandView());
    // Must precede the copy below, so that both the record left behind and the sorted one carry
    // the name.
    NameMeantTarget(*navi);
    const SortType chosen = static_cast<SortType>(m_sortType);
    const SortType shown = navi->m_sortType;
    auto sorted = std::make_shared<CNavi>(*navi);
    sorted->m_sortType = NextSortType(chosen, shown);
    if (sorted->NeedsImageInfo() && !AllTargetsHaveInfo(doc.GetTargets())) {
        SetNavi(sorted);
        CCommandOpen::ExecImpl(true);
        return;
    }
    CNaviHistory& history = GetNaviHistory();
    history.Replace(navi);
    // Random chosen again leaves the sort type unchanged, so the new record alone would not ask
    // for another order; the targets are shuffled explicitly.
    if (chosen == SortType::RANDOM && shown == SortType::RANDOM)
        ShuffleTargets(doc.GetTargets(), true, 0, GetCurrentSetting().InitialPath);
    history.Push(sorted);
    CDocChangeEvent event;
    // The event gets its own copy, keeping it apart from the record handed to the history.
    event.m_navi = std::make_shared<CNavi>(*sorted);
    doc.FireTargetsChanged(event);
}

void RegisterCommandSort(CCommandRegistry& registry)
{
    registry.Range(ID_SORT_FNAME, ID_SORT_RANDOM, &CCommandSort::Create, &CCommandSort::UpdateUI);
}

}  // namespace fvt
