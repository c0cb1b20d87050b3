/*
 * Changes the proportions of the grid's cells, either by a ratio type or from the command's
 * target. Both commands first work out the ratio, then store it in the Layout settings, and last
 * push an action that applies it to the view. The custom dialog pushes such actions while it is
 * open without touching the settings, so a cancelled run only has to push the former ratio again.
 * Menu marks follow the stored type and therefore ignore a preview.
 */
#include "commands/view/CommandRatio.h"

#include "app/DialogRunners.h"
#include "atl/AtlUpdateUI.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/ParameterDialog.h"
#include "commands/table/SlotFactory.h"
#include "commands/view/ViewCommandSupport.h"
#include "imaging/ImgInfo.h"
#include "render/layout/Layout.h"
#include "resources/CommandIds.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "view/ActionLayout.h"

namespace fvt {

namespace {

// Must equal the number of ids from ID_RATIO_MEDIAN to ID_RATIO_9X16, the range registered below.
constexpr size_t kRatioIds = 10;

void PushRatio(CMainView& view, double ratio, std::shared_ptr<POINT> point)
{
    view.PushAction(CActionRatio::Create(ratio, std::move(point)), false);
}

// The centre of the target's cell on the current page; empty when the
// target has no cell there.
std::shared_ptr<POINT> CellCentre(const CLayout& layout, int index)
{
    const int cell = layout.CellIndexFromTarget(index);
    // The target may lie outside the current page, and a cell inside it may be empty.
    if (cell < 0 || cell >= static_cast<int>(layout.m_cells.size()) || !layout.m_cells[cell])
        return nullptr;
    const RECT& r = layout.m_cells[cell]->m_cellRect;
    return std::make_shared<POINT>(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

}  // namespace

void CCommandRatio::ExecImpl(bool doIt)
{
    CMainView& view = GetCommandView();
    RequireViewLayout(view);
    if (!doIt)
        return;
    double ratio = CalcRatio(view.GetShownTargets(), m_ratioType, 1.0);
    CLayoutSetting& setting = GetCurrentSetting().Layout;
    if (m_ratioType == ::RatioType::Custom) {
        // For the custom type the dialog replaces the calculated ratio. Leaving here on a cancel
        // keeps the stored type, ratio and custom ratio as they were.
        if (!RunCustomRatioDialog(view, ratio))
            return;
        setting.CustomRatio = ratio;
    }
    setting.RatioType = m_ratioType;
    setting.Ratio = ratio;
    PushRatio(view, ratio, view.GetCommandPoint());
}

bool CCommandRatio::RunCustomRatioDialog(CMainView& view, double& ratio) const
{
    // Read from the layout rather than the settings, since this is what the grid shows and must
    // return to.
    const double previous = view.GetLayout()->m_ratio;
    ratio = previous;
    // The grid previews each change; the view outlives the modal run.
    const INT_PTR result = RunParameterDialog(GetDialogRunners().customRatio, ratio, [&view](double changed) {
        PushRatio(view, changed, view.GetCommandPoint());
    });
    if (result == IDOK)
        return true;
    PushRatio(view, previous, view.GetCommandPoint());
    return false;
}

std::shared_ptr<::CCommand> CCommandRatio::Create(::CMsg* msg, UINT id)
{
    // The offset is cast straight to the enum, so the ids must stand in the order of the RatioType
    // values.
    const size_t type = GetRangeIndex(id, ID_RATIO_MEDIAN, kRatioIds);
    return std::make_shared<CCommandRatio>(msg, static_cast<::RatioType>(type));
}

void CCommandRatio::UpdateUI(WTL::CUpdateUIBase& ui)
{
    const size_t marked = static_cast<size_t>(GetCurrentSetting().Layout.RatioType);
    for (size_t i = 0; i < kRatioIds; ++i)
        ui.UISetRadio(static_cast<int>(ID_RATIO_MEDIAN + i), i == marked);
}

double GetTargetRatio(const CTarget& target)
{
    const CImgInfo* info = target.m_imgCache.m_info.get();
    if (!info || info->m_width <= 0 || info->m_height <= 0)
        return 1.0;
    // The cast comes before the division, which would otherwise drop the fraction: 1920 x 1080
    // gives about 1.78 instead of 1.
    return static_cast<double>(info->m_width) / info->m_height;
}

void CCommandAsRatio::ExecImpl(bool doIt)
{
    CMainView& view = GetCommandView();
    // Goes in as the strategy to use and comes back as the way the target was found, which is
    // tested below.
    DWORD found = kViewTargetStrategy;
    const int index = view.ResolveCommandTarget(found);
    if (!doIt)
        return;
    const double ratio = GetTargetRatio(*view.GetShownTargets()[index]);
    CLayoutSetting& setting = GetCurrentSetting().Layout;
    // Stored as the custom type, so the menu mark moves there and the ratio no longer follows the
    // pictures.
    setting.RatioType = ::RatioType::Custom;
    setting.Ratio = ratio;
    setting.CustomRatio = ratio;
    std::shared_ptr<POINT> point = view.GetCommandPoint();
    // A target found through the selection has no point of its own, so the middle of its cell
    // stands in for one. It stays empty when the target is not on the page.
    if (!point && found == CMainView::TargetFirstSelected)
        point = CellCentre(*view.GetLayout(), index);
    PushRatio(view, ratio, std::move(point));
}

void RegisterCommandRatio(CCommandRegistry& registry)
{
    registry.Slot(kAsRatioSlot, ID_AS_RATIO, &MakeSlotCommand<CCommandAsRatio>);
    registry.Range(ID_RATIO_MEDIAN, ID_RATIO_9X16, &CCommandRatio::Create, &CCommandRatio::UpdateUI);
}

}  // namespace fvt
