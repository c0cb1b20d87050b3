/*
 * Runs the shared life of a view action and holds the helpers for table steps, target indexes and
 * layouts. Execute calls the subclass's Apply and then Commit, which moves the action toward done.
 * CanExecute runs the same Apply through DryRun with doIt false and turns an exception into false.
 * StartMotion sets a motion's speed from the configured period and, for wheel actions, from the
 * delta still pending.
 */
#include "view/Action.h"

#include "foundation/Exception.h"
#include "render/motion/MotionFactory.h"
#include "render/renderers/Renderer.h"
#include "resources/strings/view.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "view/ViewClock.h"

#include <algorithm>
#include <typeinfo>

namespace fvt {

CAction::CAction(DWORD flags) : m_flags(flags), m_tick(GetViewTickCount())
{
}

bool CAction::Merge(const CAction*)
{
    return false;
}

DWORD CAction::GetPeriod() const
{
    const CMotionSetting& motion = GetCurrentSetting().Motion;
    return (m_flags & ActionFlags::PageMode) ? motion.PagePeriod : motion.DefaultPeriod;
}

double CAction::GetSpeed() const
{
    const DWORD period = GetPeriod();
    // A period of 200 ms gives 5 per second; a period of zero takes a fixed high speed, as it
    // cannot be divided by.
    return period > 0 ? 1000.0 / period : 1000.0;
}

double CAction::GetBaseSpeed() const
{
    return GetSpeed();
}

CMotionPtr CAction::CreateMotion(const CScene& scene) const
{
    return CreateMotionWithQuality(scene, false);
}

CMotionPtr CAction::CreateMotionWithQuality(const CScene& scene, bool quality) const
{
    // Tested first, so NoMotion wins when PageMode is set as well.
    if (m_flags & ActionFlags::NoMotion)
        return std::make_shared<CMotionNone>();
    // The qualifier is needed because the member CreateMotion hides the namespace function of that
    // name.
    if (m_flags & ActionFlags::PageMode)
        return fvt::CreateMotion(scene, ToTransitionValue(scene.GetSetting().Motion.Transition),
                                 (m_flags & ActionFlags::Backward) != 0);
    auto linear = std::make_shared<CMotionLinear>();
    linear->m_quality = quality;
    return linear;
}

CMotionPtr CAction::StartMotion(const CScene& scene) const
{
    CMotionPtr motion = CreateMotion(scene);
    motion->m_speed = GetSpeed();
    return motion;
}

bool CAction::CanExecute(const CScene& scene, const CLayoutPtr& current, const CTargets& targets)
{
    if (IsDone())
        return false;
    try {
        DryRun(scene, current, targets);
        return true;
    } catch (...) {
        return false;
    }
}

void CAction::DryRun(const CScene& scene, const CLayoutPtr& current, const CTargets& targets)
{
    CLayoutPtr layout;
    CMotionPtr motion;
    Apply(scene, layout, motion, current, targets, false);
}

void CAction::Execute(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
                      const CTargets& targets)
{
    try {
        // Thrown inside the try, so an action already done gets Commit(false) too.
        if (IsDone())
            throw my::CException(IDS_ACTION_ALREADY_DONE);
        Apply(scene, newLayout, motion, current, targets, true);
        Commit(true);
    } catch (...) {
        Commit(false);
        throw;
    }
}

CActionWheel::CActionWheel(DWORD flags, int delta) : CAction(flags), m_delta(delta < 0 ? -delta : delta)
{
}

void CActionWheel::Commit(bool ok)
{
    // A failure drops all pending notches, so the action is done and not run again. A rest below
    // 120 still runs once: 60 becomes -60, which IsDone takes as finished.
    m_delta = ok ? m_delta - 120 : 0;
}

bool CActionWheel::Merge(const CAction* newer)
{
    if (!newer || typeid(*newer) != typeid(*this))
        return false;
    const auto& wheel = static_cast<const CActionWheel&>(*newer);
    m_delta += wheel.m_delta;
    m_tick = wheel.m_tick;
    m_flags = wheel.m_flags;
    return true;
}

double CActionWheel::GetSpeedForDelta(int delta) const
{
    const DWORD period = GetPeriod();
    if (period == 0)
        return 1000.0;
    // A delta of 120 gives no doubling, 240 one and 360 two; from 361 on the factor stays 8.
    const int doublings = std::max(0, (delta - 1) / 120);
    const int factor = doublings >= 3 ? 8 : 1 << doublings;
    return 1000.0 / period * factor;
}

std::shared_ptr<CActionNone> CActionNone::Create()
{
    return std::make_shared<CActionNone>();
}

template <class T>
T StepRateTable(const std::vector<T>& table, T x, int step)
{
    const int n = static_cast<int>(table.size());
    // i counts the entries not above x. In 10, 20, 30 a step of -1 from 25 has i 2 and lands on
    // index 1, which is 20; from 20 itself i is first lowered to 1, giving index 0, which is 10. A
    // step of 1 from 20 or 25 lands on index 2, which is 30.
    int i = static_cast<int>(std::upper_bound(table.begin(), table.end(), x) - table.begin());
    int result = 0;
    if (step < 0) {
        if (i < 1)
            throw my::CException(IDS_MINIMIZE_AT_LIMIT);
        if (x == table[i - 1]) {
            if (i - 1 < 1)
                throw my::CException(IDS_MINIMIZE_AT_LIMIT);
            --i;
        }
        result = i + step;
    } else {
        if (i >= n)
            throw my::CException(IDS_MAXIMIZE_AT_LIMIT);
        result = i - 1 + step;
    }
    return table[std::clamp(result, 0, n - 1)];
}

// The template's body is in this source file, so callers elsewhere can link only the types
// instantiated here.
template double StepRateTable<double>(const std::vector<double>&, double, int);
template int StepRateTable<int>(const std::vector<int>&, int, int);

int ResolveIndex(int index, const std::optional<POINT>& point, const CLayout& current, const CTargets& targets)
{
    if (index >= 0)
        return index;
    int resolved = current.m_first;
    CCellPos pos;
    if (point && current.GetCellPos(*point, pos))
        resolved = current.IndexFromCell(current.m_first, pos.column, pos.row);
    // An empty list has no last index to clamp to.
    const int last = std::max(0, static_cast<int>(targets.size()) - 1);
    return std::clamp(resolved, 0, last);
}

const CLayout& RequireLayout(const CLayoutPtr& layout)
{
    // The null test must come first. The returned reference is good only while the caller's layout
    // lives.
    if (!layout || layout->m_rows <= 0 || layout->m_cols <= 0 || !layout->GetCellItem(0, 0))
        throw my::CException(IDS_NO_LAYOUT);
    return *layout;
}

POINT GetImagePosPoint(const CLayout& layout)
{
    const CFramePtr cell = layout.GetCellItem(0, 0);
    if (!cell)
        throw my::CException(IDS_NO_LAYOUT);
    const RECT& r = cell->m_imageRect;
    // The anchor is a fraction of the image size: an image from 100 to 300 with 0.25 gives 150.
    return {r.left + static_cast<LONG>((r.right - r.left) * layout.m_imagePos.x),
            r.top + static_cast<LONG>((r.bottom - r.top) * layout.m_imagePos.y)};
}

}  // namespace fvt
