/*
 * Changes the shape of the page: its row count, cell ratio or zoom rate. An action's Apply takes
 * the request stored in the current layout, alters a few fields, recalculates the parameters
 * through Recalc and has a freshly started motion create the layouts. Refusals are exceptions, and
 * with doIt false Apply stops before it writes newLayout or motion, so callers can use it as a
 * test. CreateZoomAction picks between a rate step and a row step for one zoom input, and
 * ImagePosAt supplies the spot that the rate step zooms about.
 */
#include "view/ActionLayout.h"

#include "foundation/Exception.h"
#include "render/layout/Layout.h"
#include "render/layout/LayoutEngine.h"
#include "render/renderers/Renderer.h"
#include "resources/strings/view.h"
#include "settings/Setting.h"
#include "view/RateTables.h"

#include <algorithm>
#include <typeinfo>

namespace fvt {

namespace {

// The current parameters recomputed for a changed request.
CLayoutParam Recalc(const CScene& scene, const CLayout& layout, const CLayoutRequest& request)
{
    // Only the parameter part of the layout is copied, so the layout on screen stays as it is and
    // whatever Calc does not set keeps its current value.
    CLayoutParam param = layout;
    param.Calc(scene.GetSetting().Layout, request);
    return param;
}

std::optional<POINT> Optional(const std::shared_ptr<POINT>& point)
{
    return point ? std::optional<POINT>(*point) : std::nullopt;
}

// The first index the new page gets for index: with a point, the page that
// shows index under it.
int FirstFor(const CLayoutParam& param, const CTargets& targets, int index, const std::shared_ptr<POINT>& point)
{
    // The engine comes from the new parameters, because the same point can lie over a different
    // cell once the page has changed shape. The callers use the result only to detect an action
    // without effect; the motion gets the unadjusted index and the point.
    return point ? param.CreateLayoutEngine()->AdjustIndex(targets, index, *point, param, false) : index;
}

const CLayout& RequireCurrent(const CLayoutPtr& current)
{
    // The returned reference does not keep the layout alive; the caller's pointer has to.
    if (!current)
        throw my::CException(IDS_NO_LAYOUT);
    return *current;
}

}  // namespace

CImagePos ImagePosAt(const CLayout& layout, std::shared_ptr<POINT>& point)
{
    if (!point)
        return {};
    CCellPos pos;
    const CFramePtr cell = layout.GetCellPos(*point, pos) ? layout.GetCellItem(pos.column, pos.row) : nullptr;
    if (!cell) {
        // This clears the caller's own pointer, so that a zoom does not anchor to a spot outside
        // the cells.
        point.reset();
        return {};
    }
    RECT r = cell->m_imageRect;
    // An image without an area cannot be measured against, so the cell's rectangle stands in for
    // it.
    if (r.right <= r.left || r.bottom <= r.top)
        r = cell->m_cellRect;
    // With both rectangles empty the default position is returned, which avoids dividing by zero
    // below. The point is kept in this case.
    if (r.right <= r.left || r.bottom <= r.top)
        return {};
    // For a rectangle from 100 to 300, x = 150 gives 50 / 200 = 0.25. Nothing clamps the fraction:
    // x = 80 would give -0.1.
    return {static_cast<double>(point->x - r.left) / (r.right - r.left),
            static_cast<double>(point->y - r.top) / (r.bottom - r.top)};
}

std::shared_ptr<CActionRows> CActionRows::Create(int rows, int index, std::shared_ptr<POINT> point, bool isOpen,
                                                 bool fromRight)
{
    return std::make_shared<CActionRows>(rows, index, std::move(point), isOpen, fromRight);
}

std::shared_ptr<CActionRows> CActionRows::CreateForLayout(const CLayout& layout, int rows,
                                                          std::shared_ptr<POINT> point)
{
    // Copying both flags from the layout means they cannot count as a change in Apply while that
    // layout is still the current one.
    return Create(rows, -1, std::move(point), layout.m_isOpen, layout.m_fromRight);
}

void CActionRows::Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
                        const CTargets& targets, bool doIt)
{
    const CLayout& layout = RequireCurrent(current);
    CLayoutRequest request = layout.GetRequest();
    // Zero or negative rows become 1, and larger counts stop at MaxRows: with a limit of 8, a
    // request for 12 gives 8. The comparison below uses this limited value, not m_rows.
    request.rows = m_rows > 0 ? std::min(m_rows, scene.GetSetting().UI.MaxRows) : 1;
    request.rateType = ::RateType::FIT;
    request.rate = 0;
    request.isOpen = m_isOpen;
    request.fromRight = m_fromRight;
    const CLayoutParam param = Recalc(scene, layout, request);
    const int index = ResolveIndex(m_index, Optional(m_point), layout, targets);
    // All of these must match for a refusal. A zoomed single-row page asked for one row still goes
    // on, because its m_rate is not 0 and the zoom has to end.
    if (request.rows == layout.m_rows && layout.m_rate == 0 &&
        FirstFor(param, targets, index, m_point) == layout.m_first && m_isOpen == layout.m_isOpen &&
        m_fromRight == layout.m_fromRight)
        throw my::CException(IDS_ACTION_NO_EFFECT);
    // The test pass ends here, after the refusals and before anything is written.
    if (!doIt)
        return;
    motion = StartMotion(scene);
    newLayout = motion->CreateLayouts(param, current, index, m_point, targets);
}

CActionPtr CActionRowsInOut::Create(int delta, std::shared_ptr<POINT> point)
{
    // A delta of 0 would count as out; CreateZoomAction filters it before coming here.
    if (delta > 0)
        return std::make_shared<CActionRowsIn>(delta, std::move(point));
    return std::make_shared<CActionRowsOut>(delta, std::move(point));
}

bool CActionRowsInOut::Merge(const CAction* newer)
{
    // The base class decides first. The cast below has no check of its own, so it depends on the
    // base accepting only actions of this family.
    if (!CActionWheel::Merge(newer))
        return false;
    m_point = static_cast<const CActionRowsInOut*>(newer)->m_point;
    return true;
}

void CActionRowsInOut::Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion,
                             const CLayoutPtr& current, const CTargets& targets, bool doIt)
{
    const CLayout& layout = RequireCurrent(current);
    // The fixed limit, whatever MaxRows allows the rows action.
    const int rows = layout.m_rows + ((m_flags & ActionFlags::Backward) ? 1 : -1);
    // Stepping in from 1 row gives 0 and stepping out from 10 gives 11; both are refused before
    // the doIt check, so the test pass reports the limits too.
    if (rows < 1)
        throw my::CException(IDS_MAXIMIZE_AT_LIMIT);
    if (rows > 10)
        throw my::CException(IDS_MINIMIZE_AT_LIMIT);
    if (!doIt)
        return;
    const int index = ResolveIndex(-1, Optional(m_point), layout, targets);
    motion = StartMotion(scene);
    // Only the row count changes; the rate type and the rest of the request carry over, unlike in
    // CActionRows.
    CLayoutRequest request = layout.GetRequest();
    request.rows = rows;
    newLayout = motion->CreateLayouts(Recalc(scene, layout, request), current, index, m_point, targets);
}

std::shared_ptr<CActionRatio> CActionRatio::Create(double ratio, std::shared_ptr<POINT> point)
{
    return std::make_shared<CActionRatio>(ratio, std::move(point));
}

void CActionRatio::Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
                         const CTargets& targets, bool doIt)
{
    const CLayout& layout = RequireCurrent(current);
    const int index = ResolveIndex(m_index, Optional(m_point), layout, targets);
    CLayoutRequest request = layout.GetRequest();
    request.ratio = m_ratio;
    const CLayoutParam param = Recalc(scene, layout, request);
    // The ratio is compared exactly, so even a tiny difference counts as a change. An equal ratio
    // still goes through when the page would start at another target.
    if (FirstFor(param, targets, index, m_point) == layout.m_first && m_ratio == layout.m_ratio)
        throw my::CException(IDS_ACTION_NO_EFFECT);
    if (!doIt)
        return;
    motion = StartMotion(scene);
    newLayout = motion->CreateLayouts(param, current, index, m_point, targets);
}

std::shared_ptr<CActionRate> CActionRate::Create(::RateType rateType, double rate, int index, CImagePos imagePos,
                                                 std::shared_ptr<POINT> anchor)
{
    return std::make_shared<CActionRate>(rateType, rate, index, imagePos, std::move(anchor));
}

void CActionRate::Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
                        const CTargets& targets, bool doIt)
{
    // The test pass ends before the layout is looked at, so a null current is refused only when
    // doIt is true.
    if (!doIt)
        return;
    const CLayout& layout = RequireCurrent(current);
    int index = m_index < 0 ? layout.m_first : m_index;
    // A page may start before target 0, hence the first test. With 5 targets, index 9 becomes 4;
    // with none, the inner minimum is -1 and the outer maximum brings it back to 0.
    index = index < 0 ? 0 : std::max(0, std::min(index, static_cast<int>(targets.size()) - 1));
    motion = StartMotion(scene);
    CLayoutRequest request = layout.GetRequest();
    request.rows = 1;
    request.rateType = m_rateType;
    request.rate = m_rate;
    request.imagePos = m_imagePos;
    request.anchor = m_anchor;
    // The position travels in the request as imagePos and anchor, so no point is passed that could
    // shift the index.
    newLayout = motion->CreateLayouts(Recalc(scene, layout, request), current, index, nullptr, targets);
}

CActionPtr CActionRateInOut::Create(int delta, CImagePos imagePos, std::shared_ptr<POINT> anchor)
{
    if (delta > 0)
        return std::make_shared<CActionRateIn>(delta, imagePos, std::move(anchor));
    return std::make_shared<CActionRateOut>(delta, imagePos, std::move(anchor));
}

bool CActionRateInOut::Merge(const CAction* newer)
{
    if (!CActionWheel::Merge(newer))
        return false;
    // Position and anchor describe the same cursor spot and must be replaced together; a mix of
    // old and new would zoom about the wrong place.
    const auto& rate = static_cast<const CActionRateInOut&>(*newer);
    m_imagePos = rate.m_imagePos;
    m_anchor = rate.m_anchor;
    return true;
}

CMotionPtr CActionRateInOut::CreateMotion(const CScene& scene) const
{
    return CreateMotionWithQuality(scene, true);
}

void CActionRateInOut::Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion,
                             const CLayoutPtr& current, const CTargets& targets, bool doIt)
{
    const CLayout& layout = RequireCurrent(current);
    // The step is taken before the doIt check, so an exception from it also reaches the test pass.
    const double rate = StepZoomRate(layout.m_rate, (m_flags & ActionFlags::Backward) ? -1 : 1);
    if (!doIt)
        return;
    motion = StartMotion(scene);
    CLayoutRequest request = layout.GetRequest();
    request.rateType = ::RateType::CUSTOM;
    request.rate = rate;
    request.imagePos = m_imagePos;
    request.anchor = m_anchor;
    newLayout = motion->CreateLayouts(Recalc(scene, layout, request), current, layout.m_first, nullptr, targets);
}

CActionPtr CreateZoomAction(const CLayoutPtr& layout, int delta, std::shared_ptr<POINT> point)
{
    if (!layout || delta == 0)
        return CActionNone::Create();
    if (layout->m_rate > 0) {
        if (!layout->GetCellItem(0, 0))
            throw my::CException(IDS_NO_LAYOUT);
        // This has to stay a separate statement before the move: ImagePosAt may reset the point,
        // and inside one argument list the order of the two would not be fixed.
        const CImagePos pos = ImagePosAt(*layout, point);
        return CActionRateInOut::Create(delta, pos, std::move(point));
    }
    return CActionRowsInOut::Create(delta, std::move(point));
}

}  // namespace fvt
