#pragma once

#include "document/Target.h"
#include "render/layout/Layout.h"

#include <windows.h>

#include <memory>

namespace fvt {

class CRenderer;
class CScene;

// The animation of one change of the view's layout. The view advances
// m_progress by elapsed milliseconds × m_speed / 1000 on every frame tick and
// lets the motion draw the frame while the progress is below 1.
class CMotion
{
public:
    virtual ~CMotion() = default;

    // The lowest target index the motion may show, and one past the highest.
    virtual int GetStartIndex() const = 0;
    virtual int GetEndIndex() const = 0;
    // Builds the layouts for the step to index; with a point, index first
    // moves to the page that shows that target under the point. Returns the
    // new layout.
    CLayoutPtr CreateLayouts(const CLayoutParam& param, const CLayoutPtr& current, int index,
                             const std::shared_ptr<POINT>& point, const CTargets& targets);
    // current may be empty (nothing shown yet).
    virtual CLayoutPtr BuildLayouts(const CLayoutParam& param, const CLayoutPtr& current, int index, bool backward,
                                    const CTargets& targets) = 0;
    virtual void Render(CScene& scene, CRenderer& renderer) = 0;

    double m_progress = 0.0;
    double m_speed = 1.0;  // progress per second
};

using CMotionPtr = std::shared_ptr<CMotion>;

// A motion from the layout shown to the whole page at index, as it is.
class CMotionToPage : public CMotion
{
public:
    CLayoutPtr BuildLayouts(const CLayoutParam& param, const CLayoutPtr& current, int index, bool backward,
                            const CTargets& targets) override;

    CLayoutPtr m_from;
    CLayoutPtr m_to;
};

// A motion that has already ended: the new layout shows at once.
class CMotionNone : public CMotionToPage
{
public:
    CMotionNone() { m_progress = 1.0; }

    int GetStartIndex() const override;
    int GetEndIndex() const override;
    void Render(CScene& scene, CRenderer& renderer) override;
};

// Every cell glides from its old rectangles to its new ones.
class CMotionLinear : public CMotion
{
public:
    int GetStartIndex() const override;
    int GetEndIndex() const override;
    CLayoutPtr BuildLayouts(const CLayoutParam& param, const CLayoutPtr& current, int index, bool backward,
                            const CTargets& targets) override;
    void Render(CScene& scene, CRenderer& renderer) override;

    // The layout of the frame at m_progress; m_to itself once it is 1.
    CLayoutPtr CreateInterpolatedLayout() const;

    bool m_quality = false;
    // Both cover the same targets with the same cells.
    CLayoutPtr m_from;
    CLayoutPtr m_to;
    // The targets shown before and after.
    int m_commonStart = 0;
    int m_commonEnd = 0;
};

// The page that starts at index (ends at it when backward) by the
// parameters' own engine.
CLayoutPtr CreatePageOf(CLayoutParam param, const CTargets& targets, int index, bool backward);

// A rectangle at t of the way from a to b; a size equal in both stays exact.
RECT InterpolateRect(const RECT& a, const RECT& b, double t);

}  // namespace fvt
