/*
 * Zooms the main view to a rate, by a step, or back and forth between the grid and a single row.
 * The view keeps two remembered row counts that tie these together: one is saved when a rate is
 * applied to an unzoomed layout, the other when several rows collapse to one. The toggle picks
 * between them by whether the layout is zoomed. Setting a rate and toggling first let the view's
 * hit test claim the command, whereas the steps go straight to a dry run.
 */
#include "commands/view/CommandZoom.h"

#include "atl/AtlUpdateUI.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/SlotFactory.h"
#include "commands/view/ViewCommandSupport.h"
#include "render/layout/Layout.h"
#include "resources/CommandIds.h"
#include "view/ActionLayout.h"
#include "view/RateTables.h"

namespace fvt {

namespace {

// The view to zoom; null when "As first" took the command point over, or
// when only probing. IDS_NO_LAYOUT without a layout.
CMainView* GetZoomView(bool doIt)
{
    CMainView& view = GetCommandView();
    RequireViewLayout(view);
    // The hit test stands first so that it also runs when probing; only a real run that it does
    // not claim gets the view.
    return view.HitTestCommandTarget(doIt) || !doIt ? nullptr : &view;
}

}  // namespace

void CCommandRate::ExecImpl(bool doIt)
{
    CMainView* const zoomed = GetZoomView(doIt);
    if (!zoomed)
        return;
    CMainView& view = *zoomed;
    const CLayoutPtr layout = view.GetLayout();
    // Saved only when coming from an unzoomed layout, so that changing from one rate to another
    // keeps the rows to return to.
    if (layout->m_rate == 0)
        view.SingledRows() = layout->m_rows;
    DWORD found = 0;
    const int anchor = GetAnchorIndex(view, found);
    std::shared_ptr<POINT> point = CopyCommandPoint(view);
    // Must be worked out before the point is moved into the action below.
    const CImagePos imagePos = ImagePosAt(*layout, point);
    view.PushAction(CActionRate::Create(m_rateType, m_rate, anchor, imagePos, std::move(point)), false);
}

std::shared_ptr<::CCommand> CCommandRate::Create(::CMsg* msg, UINT id)
{
    const std::vector<double>& steps = InitZoomStepTable();
    const size_t step = GetRangeIndex(id, ID_RATE_1_10, steps.size());
    return std::make_shared<CCommandRate>(msg, ::RateType::CUSTOM, steps[step]);
}

void CCommandRate::UpdateUI(WTL::CUpdateUIBase& ui)
{
    const CMainView* view = FindCommandView();
    const CLayout* layout = view ? view->GetLayout().get() : nullptr;
    const bool zoomed = layout && layout->m_rate != 0;
    ui.UISetRadio(ID_RATE_FIT, zoomed && layout->m_rateType == ::RateType::FIT);
    ui.UISetRadio(ID_RATE_FULL, zoomed && layout->m_rateType == ::RateType::FULL);
    const std::vector<double>& steps = InitZoomStepTable();
    // Compared by rate alone, whatever the rate type, so a fitted picture that happens to have a
    // step's rate marks that step as well.
    for (size_t i = 0; i < steps.size(); ++i)
        ui.UISetRadio(static_cast<int>(ID_RATE_1_10 + i), layout && layout->m_rate == steps[i]);
}

void CCommandZooming::ExecImpl(bool doIt)
{
    CMainView* const zoomed = GetZoomView(doIt);
    if (!zoomed)
        return;
    CMainView& view = *zoomed;
    const CLayoutPtr layout = view.GetLayout();
    DWORD found = 0;
    const int anchor = GetAnchorIndex(view, found);
    int rows = 1;
    // From 4 unzoomed rows the toggle saves 4 and goes to 1, and the next toggle reads the 4 back.
    // At one row with a rate above 0 it returns to the rows saved when the rate was applied.
    if (layout->m_rows == 1)
        rows = layout->m_rate > 0 ? view.SingledRows() : view.ZoomedRows();
    else
        view.ZoomedRows() = layout->m_rows;
    view.PushAction(
        CActionRows::Create(rows, anchor, view.GetCommandPoint(), layout->m_isOpen, layout->m_fromRight), false);
}

void CCommandZoom::ExecImpl(bool doIt)
{
    CMainView& view = GetCommandView();
    // As with scrolling, the sign of the delta gives the direction: positive zooms in.
    DryRunAndPush(view, CreateZoomAction(view.GetLayout(), m_step == ZoomStep::In ? 120 : -120, CopyCommandPoint(view)), doIt);
}

void RegisterCommandZoom(CCommandRegistry& registry)
{
    registry.Slot(kZoomingSlot, ID_ZOOMING, &MakeSlotCommand<CCommandZooming>);
    registry.Slot(kZoomInSlot, ID_ZOOM_IN, &MakeSlotCommand<CCommandZoom, ZoomStep::In>);
    registry.Slot(kZoomOutSlot, ID_ZOOM_OUT, &MakeSlotCommand<CCommandZoom, ZoomStep::Out>);
    // This one update function marks the fit, full and step entries together, so the two
    // registrations below pass none.
    registry.Slot(kRateFitSlot, ID_RATE_FIT, &MakeSlotCommand<CCommandRate, ::RateType::FIT>, &CCommandRate::UpdateUI);
    registry.Slot(kRateFullSlot, ID_RATE_FULL, &MakeSlotCommand<CCommandRate, ::RateType::FULL>);
    registry.Range(ID_RATE_1_10, ID_RATE_10_1, &CCommandRate::Create);
}

}  // namespace fvt
