/*
 * Builds the pair of layouts a view change runs between and, for the linear motion, blends them
 * into one layout per frame. CreateLayouts may first correct the index for a point, then hands
 * over to the motion's BuildLayouts, which must run before the index range or Render means
 * anything. The linear motion extends both layouts over the same targets, so that blending can
 * pair their cells by position alone.
 */
#include "render/motion/Motion.h"

#include "render/layout/LayoutEngine.h"
#include "render/renderers/Renderer.h"

#include <algorithm>

namespace fvt {
namespace {

LONG Mix(LONG a, LONG b, double u, double t)
{
    return static_cast<LONG>(a * u + b * t);
}

LONG MixSize(LONG a, LONG b, double u, double t)
{
    // Blending two equal sizes could round to just under the value, and the cast would then cut
    // off a pixel.
    return a == b ? a : Mix(a, b, u, t);
}

}  // namespace

RECT InterpolateRect(const RECT& a, const RECT& b, double t)
{
    const double u = 1.0 - t;
    RECT r;
    r.left = Mix(a.left, b.left, u, t);
    r.top = Mix(a.top, b.top, u, t);
    // The far edges come from the near edge plus the blended size, since truncating both edges
    // separately can change the size. Moving left from -5 to 0 with width 100, at t = 0.5, gives
    // left -2 and right 98; blending right on its own would give 97.
    r.right = r.left + MixSize(a.right - a.left, b.right - b.left, u, t);
    r.bottom = r.top + MixSize(a.bottom - a.top, b.bottom - b.top, u, t);
    return r;
}

CLayoutPtr CreatePageOf(CLayoutParam param, const CTargets& targets, int index, bool backward)
{
    // The parameters are a copy, so whatever the engine writes to them does not reach the caller.
    return param.CreateLayoutEngine()->CreatePageLayout(param, targets, index, backward);
}

CLayoutPtr CMotion::CreateLayouts(const CLayoutParam& param, const CLayoutPtr& current, int index,
                                  const std::shared_ptr<POINT>& point, const CTargets& targets)
{
    // Passing false for wantLast asks for the first target of the page, because the layout below
    // is built forward from the index.
    if (point)
        index = param.CreateLayoutEngine()->AdjustIndex(targets, index, *point, param, false);
    return BuildLayouts(param, current, index, false, targets);
}

CLayoutPtr CMotionToPage::BuildLayouts(const CLayoutParam& param, const CLayoutPtr& current, int index,
                                       bool backward, const CTargets& targets)
{
    m_from = current;
    m_to = CreatePageOf(param, targets, index, backward);
    return m_to;
}

int CMotionNone::GetStartIndex() const
{
    return m_to ? m_to->m_indexOffset : 0;
}

int CMotionNone::GetEndIndex() const
{
    return m_to ? m_to->m_end : 0;
}

void CMotionNone::Render(CScene& scene, CRenderer& renderer)
{
    if (m_from)
        renderer.Draw(scene, *m_from, true);
}

int CMotionLinear::GetStartIndex() const
{
    // After BuildLayouts m_from covers the union of the old and new ranges, so it gives both
    // limits by itself.
    return m_from ? m_from->m_indexOffset : 0;
}

int CMotionLinear::GetEndIndex() const
{
    return m_from ? m_from->m_end : 0;
}

CLayoutPtr CMotionLinear::BuildLayouts(const CLayoutParam& param, const CLayoutPtr& current, int index,
                                       bool backward, const CTargets& targets)
{
    CLayoutParam page = param;
    const std::shared_ptr<CLayoutEngine> engine = page.CreateLayoutEngine();
    const CLayoutPtr next = engine->CreatePageLayout(page, targets, index, backward);
    // Nothing shown yet: nothing to glide from.
    const CLayoutPtr from = current ? current : next;
    // Ranges 0 to 6 and 3 to 9, ends excluded, share 3 to 6. Ranges that do not meet leave the
    // start above the end, which stands for no common targets.
    m_commonStart = std::max(from->m_indexOffset, next->m_indexOffset);
    m_commonEnd = std::min(from->m_end, next->m_end);
    // This also takes the case of no current layout, where from is next itself.
    if (from->m_indexOffset == next->m_indexOffset && from->m_end == next->m_end) {
        m_from = from;
        m_to = next;
        return next;
    }
    // Both rebuilt over the union of the two ranges, each with its own page
    // geometry, so that cell i of each shows the same target.
    const int lo = std::min(from->m_indexOffset, next->m_indexOffset);
    const int hi = std::max(from->m_end, next->m_end);
    const std::shared_ptr<CLayoutEngine> fromEngine = from->CreateLayoutEngine();
    if (backward) {
        // Backward runs count down to an excluded stop: for a union of 0 to 9 they go from 8 to
        // -1. The old page is then identified by its last target instead of its first.
        m_from = fromEngine->CreateLayout(*from, targets, hi - 1, lo - 1, from->m_last - 1);
        m_to = engine->CreateLayout(page, targets, hi - 1, lo - 1, index);
    } else {
        m_from = fromEngine->CreateLayout(*from, targets, lo, hi, from->m_first);
        m_to = engine->CreateLayout(page, targets, lo, hi, index);
    }
    // The caller gets the plain new page, not m_to, which may hold extra cells needed only for the
    // glide.
    return next;
}

CLayoutPtr CMotionLinear::CreateInterpolatedLayout() const
{
    const double t = m_progress;
    if (t >= 1.0 || !m_from)
        return m_to;
    // Image sizes may have become known since the layouts were made.
    CLayoutParam::PlaceImages(*m_from);
    // This updates the image rectangles inside the stored layouts themselves, although the method
    // is const.
    CLayoutParam::PlaceImages(*m_to);
    auto layout = std::make_shared<CLayout>();
    // Copies only the parameter part of m_to. The range and the cells are filled in below, from
    // m_from and the blend.
    static_cast<CLayoutParam&>(*layout) = *m_to;
    layout->m_indexOffset = m_from->m_indexOffset;
    layout->m_end = m_from->m_end;
    layout->m_first = m_commonStart;
    layout->m_last = m_commonEnd;
    layout->m_cells.reserve(m_from->m_cells.size());
    for (size_t i = 0; i < m_from->m_cells.size(); ++i) {
        auto cell = std::make_shared<CFrame>();
        if (const CFramePtr& a = m_from->m_cells[i]) {
            cell->m_target = a->m_target;
            cell->m_cellRect = a->m_cellRect;
            cell->m_imageRect = a->m_imageRect;
            // The target list may have changed between the two layouts: a
            // cell without a partner stays where it was.
            if (i < m_to->m_cells.size() && m_to->m_cells[i]) {
                const CFrame& b = *m_to->m_cells[i];
                cell->m_cellRect = InterpolateRect(a->m_cellRect, b.m_cellRect, t);
                cell->m_imageRect = InterpolateRect(a->m_imageRect, b.m_imageRect, t);
            }
        }
        // A frame is added even for an empty slot, so cell i keeps its position in the blended
        // layout.
        layout->m_cells.push_back(cell);
    }
    return layout;
}

void CMotionLinear::Render(CScene& scene, CRenderer& renderer)
{
    if (const CLayoutPtr layout = CreateInterpolatedLayout())
        renderer.Draw(scene, *layout, m_quality);
}

}  // namespace fvt
