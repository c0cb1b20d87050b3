#pragma once

#include "view/Action.h"

namespace fvt {

// Sets param's anchor to the image-position point of the layout's first
// cell moved by offset; whether the page's images then differ (IDS_NO_LAYOUT
// without a first cell).
bool TryMoveAnchor(const CLayout& layout, const CTargets& targets, SIZE offset, CLayoutParam& param);

// Moves a zoomed image by a pixel offset while it is dragged; shown at once.
class CActionDragPos : public CActionOne
{
public:
    static std::shared_ptr<CActionDragPos> Create(SIZE offset, DWORD flags);

    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;

    SIZE m_offset;

    CActionDragPos(SIZE offset, DWORD flags) : CActionOne(flags | ActionFlags::NoMotion), m_offset(offset) {}
};

// One offset of the slideshow's automatic scrolling, shown at once.
class CActionAutoScroll : public CAction
{
public:
    static std::shared_ptr<CActionAutoScroll> Create(SIZE offset, DWORD flags);

    bool IsDone() const override { return m_offset.cx == 0 && m_offset.cy == 0; }
    void Commit(bool) override { m_offset = {}; }
    DWORD GetPeriod() const override;
    CMotionPtr CreateMotion(const CScene& scene) const override;
    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;

    SIZE m_offset;

    CActionAutoScroll(SIZE offset, DWORD flags) : CAction(flags), m_offset(offset) {}
};

// Rebuilds the page for a view size, placing the images from their current
// sizes again; the main view makes it.
class CActionRecalc : public CActionOne
{
public:
    CActionRecalc(SIZE viewSize, DWORD flags) : CActionOne(flags), m_viewSize(viewSize) {}

    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;

    SIZE m_viewSize;
};

// Makes a target the first of the page; a page may start before target 0,
// down to the page whose last cell holds it.
class CActionScrollTo : public CActionOne
{
public:
    static std::shared_ptr<CActionScrollTo> Create(int index, DWORD flags);

    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;

    int m_index;
    bool m_force = false;  // also when the page already starts there

    CActionScrollTo(int index, DWORD flags) : CActionOne(flags), m_index(index) {}
};

}  // namespace fvt
