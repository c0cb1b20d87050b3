/*
 * Rebuilds the page without changing its rows or ratio: with the image anchor moved, for another
 * view size, or from another first target. Dragging and automatic scrolling both go through
 * MoveAnchor, which lets TryMoveAnchor build a trial page and refuses the move when that page
 * looks the same as the current one. With doIt set, an action starts its motion and hands it the
 * parameters and first index through BuildLayouts.
 */
#include "view/ActionPosition.h"

#include "foundation/Exception.h"
#include "render/layout/LayoutEngine.h"
#include "render/renderers/Renderer.h"
#include "resources/strings/view.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

#include <algorithm>

namespace fvt {

namespace {

// The current parameters with the anchor moved by offset; noMoveId when the
// image would not move that way (at its edge, or not larger than its cell).
CLayoutParam MoveAnchor(const CLayoutPtr& current, const CTargets& targets, SIZE offset, UINT noMoveId)
{
    const CLayout& layout = RequireLayout(current);
    // The move is made on a copy, so a refused one leaves the current layout untouched.
    CLayoutParam param = layout;
    if (!TryMoveAnchor(layout, targets, offset, param))
        throw my::CException(noMoveId);
    return param;
}

}  // namespace

bool TryMoveAnchor(const CLayout& layout, const CTargets& targets, SIZE offset, CLayoutParam& param)
{
    const POINT point = GetImagePosPoint(layout);
    // A new POINT is made because the copied parameters can share their anchor with the layout,
    // and writing through the pointer would move that one too. A point at (400, 300) with offset
    // (-20, 0) gives (380, 300).
    param.m_anchor = std::make_shared<POINT>(POINT{point.x + offset.cx, point.y + offset.cy});
    // The engine works on a second copy, so nothing it does to the probe reaches the caller's
    // param.
    CLayoutParam probe = param;
    const CLayoutPtr page = probe.CreateLayoutEngine()->CreatePageLayout(probe, targets, layout.m_first, false);
    CLayoutParam::PlaceImages(*page);
    // When this is false, param still holds the moved anchor; the caller must discard or reset it.
    return !page->EqualCellRects(layout);
}

std::shared_ptr<CActionDragPos> CActionDragPos::Create(SIZE offset, DWORD flags)
{
    return std::make_shared<CActionDragPos>(offset, flags);
}

void CActionDragPos::Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
                           const CTargets& targets, bool doIt)
{
    if (m_done)
        throw my::CException(IDS_ACTION_ALREADY_DONE);
    // A zero offset cannot move anything, so it is refused before a trial page is built.
    if (m_offset.cx == 0 && m_offset.cy == 0)
        throw my::CException(IDS_NO_MORE_IMAGE_AREA);
    const CLayoutParam param = MoveAnchor(current, targets, m_offset, IDS_NO_MORE_IMAGE_AREA);
    if (!doIt)
        return;
    motion = StartMotion(scene);
    newLayout = motion->BuildLayouts(param, current, current->m_first, false, targets);
}

std::shared_ptr<CActionAutoScroll> CActionAutoScroll::Create(SIZE offset, DWORD flags)
{
    return std::make_shared<CActionAutoScroll>(offset, flags);
}

DWORD CActionAutoScroll::GetPeriod() const
{
    return GetCurrentSetting().Motion.ScrollPosPeriod;
}

CMotionPtr CActionAutoScroll::CreateMotion(const CScene&) const
{
    return std::make_shared<CMotionNone>();
}

void CActionAutoScroll::Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion,
                              const CLayoutPtr& current, const CTargets& targets, bool doIt)
{
    const CLayoutParam param = MoveAnchor(current, targets, m_offset, IDS_ACTION_NO_EFFECT);
    if (!doIt)
        return;
    motion = StartMotion(scene);
    newLayout = motion->BuildLayouts(param, current, current->m_first, false, targets);
}

void CActionRecalc::Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
                          const CTargets& targets, bool doIt)
{
    // Unlike its neighbours, this action returns quietly without a layout; newLayout and motion
    // then stay as the caller passed them.
    if (!doIt || !current)
        return;
    motion = StartMotion(scene);
    int index = current->m_first;
    // A page that started before the first target is not kept for a new size.
    if (index < 0 && (current->m_viewSize.cx != m_viewSize.cx || current->m_viewSize.cy != m_viewSize.cy))
        index = 0;
    // The copied parameters still belong to the old view size until Calc runs with the changed
    // request.
    CLayoutParam param = *current;
    CLayoutRequest request = current->GetRequest();
    request.viewSize = m_viewSize;
    param.Calc(scene.GetSetting().Layout, request);
    newLayout = motion->BuildLayouts(param, current, index, false, targets);
}

std::shared_ptr<CActionScrollTo> CActionScrollTo::Create(int index, DWORD flags)
{
    return std::make_shared<CActionScrollTo>(index, flags);
}

void CActionScrollTo::Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion,
                            const CLayoutPtr& current, const CTargets& targets, bool doIt)
{
    const int cells = current ? current->m_rows * current->m_cols : 0;
    if (cells <= 0)
        throw my::CException(IDS_NO_LAYOUT);
    // A page of 2 rows and 3 columns has 6 cells, so it can start as early as -5, which puts
    // target 0 in its last cell.
    const int lowest = 1 - cells;
    const int first = m_index < lowest ? lowest : std::min(m_index, static_cast<int>(targets.size()) - 1);
    // The comparison uses the limited index: with 10 targets, a request for 20 becomes 9 and has
    // no effect if the page already starts there.
    if (!m_force && first == current->m_first)
        throw my::CException(IDS_ACTION_NO_EFFECT);
    if (!doIt)
        return;
    motion = StartMotion(scene);
    // The current parameters are reused unchanged, so zoom, anchor and cell sizes carry over and
    // only the first target differs.
    newLayout = motion->BuildLayouts(*current, current, first, false, targets);
}

}  // namespace fvt
