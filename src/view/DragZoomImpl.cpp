/*
 * Zooms by the distance dragged toward the configured edge. Begin records the rows, the rate and
 * the picture under the point; Drag turns the distance into a step count, and PushStep applies
 * that count to the recorded values, not to the latest ones, so dragging back returns to where the
 * press began. OnStep, registered as a step listener, keeps the anchor text current. Finish takes
 * the anchor and the listener away.
 */
#include "foundation/Exception.h"
#include "render/renderers/AnchorMsg.h"
#include "resources/strings/view.h"
#include "settings/Setting.h"
#include "view/ActionLayout.h"
#include "view/MainView.h"
#include "view/MainViewDrags.h"
#include "view/RateTables.h"
#include "view/ViewFormat.h"

#include <algorithm>

namespace fvt {

namespace {

constexpr int kStepsPerSide = 30;  // steps over the view's longer side

// The distance dragged toward the zoom edge.
int DistanceTowardEdge(::Edge edge, POINT press, POINT point)
{
    // Positive toward the edge, negative away from it: for the top edge, a press at y 300 and a
    // point at 240 give 60.
    switch (edge) {
    case ::Edge::T:
        return press.y - point.y;
    case ::Edge::R:
        return point.x - press.x;
    case ::Edge::B:
        return point.y - press.y;
    case ::Edge::L:
        return press.x - point.x;
    }
    return 0;
}

// At an end of the zoom-rate table the rate stays.
double StepZoomRateOrStay(double rate, int step)
{
    try {
        return StepZoomRate(rate, step);
    } catch (const my::CException& e) {
        // Only the two limit errors mean "stay"; another one passes on to the caller.
        if (e.m_id != IDS_MAXIMIZE_AT_LIMIT && e.m_id != IDS_MINIMIZE_AT_LIMIT)
            throw;
        return rate;
    }
}

}  // namespace

CDragZoomImpl::CDragZoomImpl(CMainView& view)
    : CMainViewCtrlerImpl(view), m_stepListener(MakeMemfunListener(this, &CDragZoomImpl::OnStep))
{
}

CDragZoomImpl::~CDragZoomImpl()
{
    // A drag dropped without its last step still has to remove the listener, which is bound to
    // this object.
    if (m_active)
        Finish();
}

void CDragZoomImpl::Begin(UINT, POINT pressPoint, POINT point)
{
    const CLayoutPtr& layout = GetView().GetLayout();
    if (!layout)
        return;
    m_active = true;
    m_lastStep = 0;
    m_pressRows = layout->m_rows;
    m_pressRateType = layout->m_rateType;
    m_pressRate = layout->m_rate;
    m_targetIndex = -1;
    // The middle of the image serves when the point is on no picture.
    m_imagePos = {0.5, 0.5};
    CCellPos pos;
    CFramePtr cell;
    const int cellIndex = layout->GetCellPos(point, pos) ? layout->GetCellAt(pos.column, pos.row, &cell) : -1;
    if (cell && ::PtInRect(&cell->m_imageRect, point)) {
        const RECT& image = cell->m_imageRect;
        m_targetIndex = layout->TargetIndexFromCell(cellIndex);
        // The position is a fraction of the image: x 150 in an image from 100 to 300 gives 0.25.
        // PtInRect is false for an empty rectangle, so neither division is by zero.
        m_imagePos = {static_cast<double>(point.x - image.left) / (image.right - image.left),
                      static_cast<double>(point.y - image.top) / (image.bottom - image.top)};
    }
    CMainView& view = GetView();
    view.SetAnchorType(static_cast<int>(view.GetSetting().UI.ZoomDirection) + 1);
    view.SetZoomPoint(pressPoint);
    view.GetAnchorMsg()->SetText(GetZoomText());
    view.GetStepListeners().Add(m_stepListener);
}

void CDragZoomImpl::Drag(UINT, POINT pressPoint, POINT point, bool& end)
{
    if (!m_active)
        return;
    const int step = StepOf(pressPoint, point);
    // Movement within one step pushes no action.
    if (step != m_lastStep) {
        m_lastStep = step;
        PushStep(step, pressPoint);
    }
    if (end)
        Finish();
}

int CDragZoomImpl::StepOf(POINT pressPoint, POINT point) const
{
    const CLayoutPtr& layout = GetView().GetLayout();
    if (!layout)
        return m_lastStep;
    const int distance = DistanceTowardEdge(GetView().GetSetting().UI.ZoomDirection, pressPoint, point);
    // A view under 30 pixels still zooms, one step per pixel.
    const int unit = std::max<int>(1, std::max(layout->m_viewSize.cx, layout->m_viewSize.cy) / kStepsPerSide);
    // In a 1200 x 900 view the unit is 40 pixels, so 100 pixels make step 2. The division
    // truncates toward zero, so less than 40 either way is step 0.
    return distance / unit;
}

void CDragZoomImpl::PushStep(int step, POINT pressPoint)
{
    CMainView& view = GetView();
    const auto anchor = std::make_shared<POINT>(pressPoint);
    int rows = m_pressRows;
    ::RateType rateType = m_pressRateType;
    double rate = m_pressRate;
    // Toward the edge means fewer rows and larger images: 4 rows with step 3 give 1, and step -2
    // gives 6 if MaxRows allows. Step 0 skips both branches and restores the press values, rate
    // type included.
    if (step != 0 && m_pressRate <= 0) {
        rows = std::clamp(m_pressRows - step, 1, view.GetSetting().UI.MaxRows);
    } else if (step != 0) {
        rateType = ::RateType::CUSTOM;
        rate = StepZoomRateOrStay(m_pressRate, step);
    }
    const CLayoutPtr& layout = view.GetLayout();
    // The rate derives from the press, so a drag that began in rows keeps pushing row counts.
    if (rate <= 0) {
        const bool isOpen = layout && layout->m_isOpen;
        const bool fromRight = layout && layout->m_fromRight;
        view.PushAction(CActionRows::Create(rows, m_targetIndex, anchor, isOpen, fromRight), false);
    } else {
        view.PushAction(CActionRate::Create(rateType, rate, m_targetIndex, m_imagePos, anchor), false);
    }
}

void CDragZoomImpl::Finish()
{
    // Cleared first, so the destructor does not finish a second time.
    m_active = false;
    CMainView& view = GetView();
    view.SetAnchorType(ANCHOR_NONE);
    view.SetZoomPoint(std::nullopt);
    view.GetStepListeners().Remove(m_stepListener);
}

void CDragZoomImpl::OnStep(void*, void*)
{
    CMainView& view = GetView();
    const CLayoutPtr& layout = view.GetLayout();
    if (!layout)
        return;
    // Once the view is zoomed the anchor has nothing to show, so it and the zoom point go; in rows
    // the text follows the new layout.
    if (layout->m_rate > 0) {
        view.SetAnchorType(ANCHOR_NONE);
        view.SetZoomPoint(std::nullopt);
    } else {
        view.GetAnchorMsg()->SetText(GetZoomText());
    }
}

std::wstring CDragZoomImpl::GetZoomText() const
{
    return FormatZoomText(GetView().GetLayout().get());
}

}  // namespace fvt
