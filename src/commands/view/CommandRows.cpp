/*
 * Arranges the grid: its number of rows, its single or open page mode with the reading side, and
 * the gap between cells. Row and mode changes are pushed to the view as one kind of action, which
 * carries the whole arrangement, so each command passes on the parts it does not change. A change
 * from several rows to one first saves the old count in the view. The gap takes another path: it
 * is written to the settings and the view recalculates directly.
 */
#include "commands/view/CommandRows.h"

#include "atl/AtlUpdateUI.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/SlotFactory.h"
#include "commands/view/ViewCommandSupport.h"
#include "foundation/AppInfo.h"
#include "render/layout/Layout.h"
#include "resources/CommandIds.h"
#include "resources/strings/app.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "view/ActionLayout.h"
#include "view/ActionSetting.h"
#include "view/ViewFormat.h"

namespace fvt {

namespace {

// Both counts must match the id ranges registered at the end, as they bound the id check and the
// marking loops.
constexpr size_t kRowsIds = 10;
constexpr size_t kOpenModeIds = 4;

// Pushes the new arrangement with the command's target as anchor; the
// point goes along unless it found that target itself.
void PushRows(CMainView& view, int rows, bool isOpen, bool fromRight)
{
    DWORD found = 0;
    const int anchor = GetAnchorIndex(view, found);
    std::shared_ptr<POINT> point = found == CMainView::TargetCommandPoint ? nullptr : view.GetCommandPoint();
    view.PushAction(CActionRows::Create(rows, anchor, std::move(point), isOpen, fromRight), false);
}

// Gives null instead of throwing, because the menu is also updated without a view or layout. The
// raw pointer does not keep the layout alive and is meant for use at once.
const CLayout* FindViewLayout()
{
    const CMainView* view = FindCommandView();
    return view ? view->GetLayout().get() : nullptr;
}

}  // namespace

void CCommandRows::ExecImpl(bool doIt)
{
    CMainView& view = GetCommandView();
    const CLayout& layout = RequireViewLayout(view);
    if (!doIt)
        return;
    // Going from 5 rows to 1 saves 5; choosing 1 again while at 1 must not overwrite it.
    if (layout.m_rows > 1 && m_rows == 1)
        view.ZoomedRows() = layout.m_rows;
    PushRows(view, m_rows, layout.m_isOpen, layout.m_fromRight);
}

std::shared_ptr<::CCommand> CCommandRows::Create(::CMsg* msg, UINT id)
{
    // Offsets start at 0 and rows at 1, so ID_SET_ROWS_01 + 4 means 5 rows.
    return std::make_shared<CCommandRows>(msg, static_cast<int>(GetRangeIndex(id, ID_SET_ROWS_01, kRowsIds)) + 1);
}

void CCommandRows::UpdateUI(WTL::CUpdateUIBase& ui)
{
    const CLayout* layout = FindViewLayout();
    for (size_t i = 0; i < kRowsIds; ++i)
        ui.UISetRadio(static_cast<int>(ID_SET_ROWS_01 + i), layout && layout->m_rows == static_cast<int>(i) + 1);
}

void CCommandOpenMode::ExecImpl(bool doIt)
{
    CMainView& view = GetCommandView();
    const CLayout& layout = RequireViewLayout(view);
    if (!doIt)
        return;
    int rows = layout.m_rows;
    // Opening from 3 rows saves 3 and pushes 1, while the single-page modes keep the current rows.
    if (m_open && rows > 1) {
        view.ZoomedRows() = rows;
        rows = 1;
    }
    PushRows(view, rows, m_open, m_fromRight);
}

std::shared_ptr<::CCommand> CCommandOpenMode::Create(::CMsg* msg, UINT id)
{
    const size_t mode = GetRangeIndex(id, ID_MODE_NORMAL, kOpenModeIds);
    // The offset holds two bits: 3 gives 3 / 2 = 1, open, and 3 % 2 = 1, from the right.
    return std::make_shared<CCommandOpenMode>(msg, mode / 2 != 0, mode % 2 != 0);
}

void CCommandOpenMode::UpdateUI(WTL::CUpdateUIBase& ui)
{
    const CLayout* layout = FindViewLayout();
    // The reverse of Create. Without a layout the value is one past the last entry, so that no
    // mode is marked.
    const size_t marked = layout ? 2 * layout->m_isOpen + layout->m_fromRight : kOpenModeIds;
    for (size_t i = 0; i < kOpenModeIds; ++i)
        ui.UISetRadio(static_cast<int>(ID_MODE_NORMAL + i), i == marked);
}

void CCommandAddMargin::ExecImpl(bool doIt)
{
    CMainView& view = GetCommandView();
    CMargin& margin = GetGapMargin(GetCurrentSetting().Layout, view.GetLayout().get());
    // Computed ahead of the doIt test, so a step that StepGap refuses is refused in the probe as
    // well.
    const LONG value = StepGap(margin, m_delta);
    if (!doIt)
        return;
    // margin refers to the setting itself, so this must come before Recalc for the view to lay out
    // with the new gap.
    margin.cx = value;
    view.Recalc();
    view.ShowInstantMsg(FormatPixelText(value), CScene::kPopupNoticeType);
}

std::wstring FormatMarginText(const CLayout* layout)
{
    // A rate of 0 means the view is not zoomed, and only then is there a gap to report.
    if (layout && layout->m_rate == 0) {
        return FormatPixelText(GetGapMargin(GetCurrentSetting().Layout, layout).cx);
    }
    std::wstring text;
    TryLoadString(text, IDS_NO_MARGIN, false);
    return text;
}

void RegisterCommandRows(CCommandRegistry& registry)
{
    registry.Slot(kIncMarginSlot, ID_INC_MARGIN_CX, &MakeSlotCommand<CCommandAddMargin, 1>);
    registry.Slot(kDecMarginSlot, ID_DEC_MARGIN_CX, &MakeSlotCommand<CCommandAddMargin, -1>);
    registry.Range(ID_MODE_NORMAL, ID_MODE_OPEN_RIGHT, &CCommandOpenMode::Create, &CCommandOpenMode::UpdateUI);
    registry.Range(ID_SET_ROWS_01, ID_SET_ROWS_10, &CCommandRows::Create, &CCommandRows::UpdateUI);
}

}  // namespace fvt
