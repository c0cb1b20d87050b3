/*
 * Steps through the targets by row, page or single frame, and scrolls within a zoomed image. The
 * sign of delta picks the class and the Backward flag at creation, and Apply then works from the
 * flags. CActionScrollPos first tries to move the image anchor; at the image's edge it builds a
 * one-row CActionScroll and lets that turn to the neighbouring image. It also remembers its last
 * step, so that CheckCoolTime can hold back a switch between moving and turning.
 */
#include "view/ActionScroll.h"

#include "foundation/Exception.h"
#include "render/layout/Layout.h"
#include "render/renderers/Renderer.h"
#include "resources/strings/view.h"
#include "settings/AutoScrollPlan.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "view/ActionPosition.h"
#include "view/ViewClock.h"

#include <algorithm>

namespace fvt {

namespace {

// The flags of a row, page or frame step: a row step in a single-row
// layout is a page turn too.
DWORD ScrollFlags(int rows, DWORD flags)
{
    // A row step is the absence of the other two step flags. A frame step therefore does not get
    // PageMode here, even with one row.
    const bool rowStep = (flags & (ActionFlags::StepPage | ActionFlags::StepFrame)) == 0;
    if ((flags & ActionFlags::StepPage) || (rowStep && rows == 1))
        flags |= ActionFlags::PageMode;
    return flags;
}

// The three step families share this choice. A delta of 0 goes down, without Backward.
template <class Up, class Down>
CActionPtr CreateUpDown(int delta, int rows, DWORD flags)
{
    if (delta > 0)
        return std::make_shared<Up>(delta, rows, flags | ActionFlags::Backward);
    return std::make_shared<Down>(delta, rows, flags);
}

}  // namespace

// PageMode is settled here from the row count at creation, as is the divisor in GetPeriod; a later
// layout with other rows does not change either.
CActionScroll::CActionScroll(int delta, int rows, DWORD flags)
    : CActionWheel(ScrollFlags(rows, flags), delta), m_rows(rows)
{
}

CActionPtr CActionScroll::Create(int delta, int rows, DWORD flags)
{
    return CreateUpDown<CActionScrollUp, CActionScrollDown>(delta, rows, flags);
}

CActionPtr CActionPage::Create(int delta, int rows, DWORD flags)
{
    return CreateUpDown<CActionPageUp, CActionPageDown>(delta, rows, flags | ActionFlags::StepPage);
}

CActionPtr CActionFrame::Create(int delta, int rows, DWORD flags)
{
    return CreateUpDown<CActionFrameUp, CActionFrameDown>(delta, rows, flags | ActionFlags::StepFrame);
}

DWORD CActionScroll::GetPeriod() const
{
    const CMotionSetting& motion = GetCurrentSetting().Motion;
    if (m_flags & ActionFlags::PageMode)
        return motion.PagePeriod;
    // The period covers a whole page and is shared among its rows: 300 with 3 rows gives 100 for
    // one step. The lower limit of 1 keeps a row count of 0 from dividing by zero.
    return motion.ScrollPeriod / static_cast<DWORD>(std::max(1, m_rows));
}

CMotionPtr CActionScroll::CreateMotion(const CScene& scene) const
{
    return CreateMotionWithQuality(scene, true);
}

int CActionScroll::GetStepItems(const CLayoutPtr& current) const
{
    // Apply calls this before its own null check, so a missing layout has to be accepted here.
    if (!current)
        return 0;
    if (m_flags & ActionFlags::StepPage)
        return current->m_rows * current->m_cols;
    if (m_flags & ActionFlags::StepFrame)
        return 1;
    // On a page of 2 rows and 3 columns, a page step is 6 items, a frame step 1 and a row step 3.
    return current->m_cols;
}

int CActionScroll::GetStepPixels(const CLayoutPtr& current) const
{
    if (!current)
        return 0;
    // This is the distance of one row whatever the step flags say: a cell height of 200 and a
    // margin of 10 give 210, or -210 backward.
    const int pixels = current->m_cellSize.cy + current->m_margin.cy;
    return (m_flags & ActionFlags::Backward) ? -pixels : pixels;
}

void CActionScroll::Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
                          const CTargets& targets, bool doIt)
{
    const int n = GetStepItems(current);
    if (!current || current->m_rows <= 0)
        throw my::CException(IDS_NO_LAYOUT);
    const bool backward = (m_flags & ActionFlags::Backward) != 0;
    const int first = current->m_first;
    // A page that starts before target 0 already shows the first one, so it is refused as well.
    if (backward && first <= 0)
        throw my::CException(IDS_NO_MORE_IMAGE_ABOVE);
    // With 10 targets and a step of 3, a page starting at 6 may go on to 9, but one starting at 9
    // is refused because 12 is past the end.
    if (!backward && first + n >= static_cast<int>(targets.size()))
        throw my::CException(IDS_NO_MORE_IMAGE_BELOW);
    if (!doIt)
        return;
    // Backward, the new page ends at the index.
    const int index = backward ? current->m_last - n - 1 : first + n;
    motion = StartMotion(scene);
    CLayoutParam param = *current;
    // The cell is tested here because AnchorAtLeadingEdge uses it unchecked. If any condition
    // fails, the new page keeps the current anchor.
    if (current->m_rate > 0 && (m_flags & ActionFlags::AnchorLeadingEdge) && current->GetCellItem(0, 0))
        AnchorAtLeadingEdge(scene, *current, param);
    // The backward argument tells how to read index. With m_last 12 and a step of 3 it is 8, the
    // end of the new page; forward from 6 it is 9, the start.
    newLayout = motion->BuildLayouts(param, current, index, backward, targets);
}

void CActionScroll::AnchorAtLeadingEdge(const CScene& scene, const CLayout& layout, CLayoutParam& param) const
{
    const bool backward = (m_flags & ActionFlags::Backward) != 0;
    CScrollStart start;
    if (const std::vector<DWORD>* dirs = scene.GetPlayScrollDirs()) {
        start = GetStartScrollDirs(*dirs, layout.m_fromRight, backward);
    } else {
        // Without play directions the reading order decides. Left to right, a forward step gives
        // (0, 0) and a backward one (1, 1); from the right these are (1, 0) and (0, 1), so going
        // back begins where reading the image would end.
        start.horizontal = backward != layout.m_fromRight ? 1 : 0;
        start.vertical = backward ? 1 : 0;
    }
    CreateImagePosAnchor(param, layout.GetCellItem(0, 0)->m_cellRect, start.horizontal, start.vertical);
}

CActionPtr CActionScrollPos::Create(int delta, DWORD flags)
{
    const bool back = delta > 0;
    if (back)
        flags |= ActionFlags::Backward;
    if (flags & ActionFlags::Horizontal) {
        // Left stands for backward here, even in a right-to-left layout; GetCandidates turns the
        // actual movement round for that case.
        if (back)
            return std::make_shared<CActionScrollPosLeft>(flags, delta);
        return std::make_shared<CActionScrollPosRight>(flags, delta);
    }
    if (back)
        return std::make_shared<CActionScrollPosUp>(flags, delta);
    return std::make_shared<CActionScrollPosDown>(flags, delta);
}

DWORD CActionScrollPos::GetPeriod() const
{
    return GetCurrentSetting().Motion.ScrollPosPeriod;
}

double CActionScrollPos::GetSpeed() const
{
    const DWORD period = GetPeriod();
    // A period of 20 gives 50 steps a second. A period of 0 would divide by zero, so it counts as
    // 1.
    return period > 0 ? 1000.0 / period : 1000.0;
}

CMotionPtr CActionScrollPos::CreateMotion(const CScene& scene) const
{
    return CreateMotionWithQuality(scene, true);
}

std::vector<SIZE> CActionScrollPos::GetCandidates(const CLayout& layout) const
{
    const LONG d = static_cast<LONG>(GetCurrentSetting().Motion.ScrollPosDelta);
    const bool backward = (m_flags & ActionFlags::Backward) != 0;
    // A negative offset shows the part further down or further on.
    const SIZE y{0, backward ? d : -d};
    // With a delta of 40 and left-to-right reading, forward is -40 and backward 40; from the right
    // the signs swap.
    const SIZE x{backward != layout.m_fromRight ? d : -d, 0};
    const bool horizontal = (m_flags & ActionFlags::Horizontal) != 0;
    std::vector<SIZE> candidates{horizontal ? x : y};
    // Order matters, since TryScroll takes the first offset that moves the image: the other axis
    // is only a fallback for when the main one is at its edge.
    if (!(m_flags & ActionFlags::PrimaryAxisOnly))
        candidates.push_back(horizontal ? y : x);
    return candidates;
}

bool CActionScrollPos::TryScroll(CLayoutParam& param, const CLayoutPtr& current, const CTargets& targets) const
{
    const CLayout& layout = RequireLayout(current);
    for (const SIZE offset : GetCandidates(layout)) {
        // A failed try leaves its moved anchor in param, so the next candidate has to start again
        // from the layout.
        param = layout;
        if (TryMoveAnchor(layout, targets, offset, param))
            return true;
    }
    return false;
}

void CActionScrollPos::CheckCoolTime(bool moved, DWORD now) const
{
    // The throw comes before Apply records the step, so m_lastMoved stays true and further tries
    // at the edge are refused in the same way.
    if (!moved && m_lastMoved && (m_flags & ActionFlags::StopAtEdge))
        throw my::CException(IDS_SCROLL_COOL_TIME);
    // Only a change between moving and turning has to wait. With a cool time of 300 and the last
    // step at 1000, a turn at 1200 is refused and one at 1300 passes. Refused tries do not restart
    // the wait.
    if (moved != m_lastMoved && (m_flags & ActionFlags::CoolTime) &&
        now - m_lastTick < GetCurrentSetting().UI.WheelScrollCoolTime)
        throw my::CException(IDS_SCROLL_COOL_TIME);
}

void CActionScrollPos::Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion,
                             const CLayoutPtr& current, const CTargets& targets, bool doIt)
{
    CLayoutParam param;
    const bool moved = TryScroll(param, current, targets);
    const DWORD now = GetViewTickCount();
    // The test pass neither checks nor changes the remembered step, so asking whether a scroll is
    // possible does not affect the cool time.
    if (doIt) {
        if (m_hasLast)
            CheckCoolTime(moved, now);
        // The step is recorded before the page turn below, so it counts even if that turn is
        // refused for lack of a neighbour.
        m_hasLast = true;
        m_lastMoved = moved;
        m_lastTick = now;
    }
    if (!moved) {
        // At the edge of the image: turn to its neighbour, shown from the
        // edge the movement comes from.
        const int delta = (m_flags & ActionFlags::Backward) ? m_delta : -m_delta;
        // One row gives the turn PageMode. Passing doIt on makes the test pass cover the turn as
        // well, and its exceptions reach the caller unchanged.
        CActionScroll::Create(delta, 1, ActionFlags::AnchorLeadingEdge)
            ->Apply(scene, newLayout, motion, current, targets, doIt);
        return;
    }
    if (!doIt)
        return;
    motion = StartMotion(scene);
    // The first target stays the same; only the anchor that TryScroll left in param differs.
    newLayout = motion->BuildLayouts(param, current, current->m_first, false, targets);
}

}  // namespace fvt
