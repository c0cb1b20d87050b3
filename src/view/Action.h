#pragma once

#include "render/motion/Motion.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

namespace fvt {

class CScene;

// Behaviour bits of an action, fixed by its factory.
struct ActionFlags
{
    enum : DWORD {
        Backward = 0x1,  // toward lower indexes, out, more rows, smaller margin
        Horizontal = 0x2,
        StepFrame = 0x4,
        StepPage = 0x8,
        AnchorLeadingEdge = 0x10,
        NoMotion = 0x20,  // shown at once
        PageMode = 0x40,  // a page turn with the configured transition
        PrimaryAxisOnly = 0x80,
        StopAtEdge = 0x100,
        CoolTime = 0x200,
    };
};

// One change of what the main view shows. The view keeps one running
// action, offers it every newer one to merge and executes it once per tick
// while no motion plays, until it is done. An action never touches the view:
// it gets the current layout and the shown targets, and the scene that page
// transitions read, and answers the new layout and its motion.
class CAction
{
public:
    virtual ~CAction() = default;

    virtual bool IsDone() const = 0;
    // Once after every execution; ok false when it threw.
    virtual void Commit(bool ok) = 0;
    // Whether newer was absorbed; newer is not kept.
    virtual bool Merge(const CAction* newer);
    virtual DWORD GetPeriod() const;
    // Motion progress per second.
    virtual double GetSpeed() const;
    virtual double GetBaseSpeed() const;
    virtual CMotionPtr CreateMotion(const CScene& scene) const;

    // Never throws.
    virtual bool CanExecute(const CScene& scene, const CLayoutPtr& current, const CTargets& targets);
    // Throws what an execution would, changing nothing.
    virtual void DryRun(const CScene& scene, const CLayoutPtr& current, const CTargets& targets);
    // IDS_ACTION_ALREADY_DONE when done; else Apply, then Commit with whether
    // it threw.
    virtual void Execute(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
                         const CTargets& targets);
    virtual void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
                       const CTargets& targets, bool doIt) = 0;

    DWORD m_flags = 0;
    DWORD m_tick;  // the tick count at construction

protected:
    explicit CAction(DWORD flags);
    // The motion of CreateMotion with its speed set.
    CMotionPtr StartMotion(const CScene& scene) const;
    // The motion rule: none, the page transition, or a linear motion.
    CMotionPtr CreateMotionWithQuality(const CScene& scene, bool quality) const;
};

using CActionPtr = std::shared_ptr<CAction>;

// Actions that run once.
class CActionOne : public CAction
{
public:
    bool IsDone() const override { return m_done; }
    void Commit(bool) override { m_done = true; }

    bool m_done = false;

protected:
    using CAction::CAction;
};

// Actions that accumulate a wheel delta and run once per notch (120).
class CActionWheel : public CAction
{
public:
    bool IsDone() const override { return m_delta <= 0; }
    void Commit(bool ok) override;
    // Only an action of the same class: its delta adds up, its tick and
    // flags replace these.
    bool Merge(const CAction* newer) override;
    double GetSpeed() const override { return GetSpeedForDelta(m_delta); }
    double GetBaseSpeed() const override { return GetSpeedForDelta(120); }
    // The base speed, doubled for each further notch pending, at most x8.
    double GetSpeedForDelta(int delta) const;

    int m_delta;  // the absolute delta given to the factory

protected:
    CActionWheel(DWORD flags, int delta);
};

// What the view runs while nothing else does: always done.
class CActionNone : public CAction
{
public:
    static std::shared_ptr<CActionNone> Create();

    bool IsDone() const override { return true; }
    void Commit(bool) override {}
    void Apply(const CScene&, CLayoutPtr&, CMotionPtr&, const CLayoutPtr&, const CTargets&, bool) override {}

    CActionNone() : CAction(0) {}
};

// The entry of the ascending table one step s (not 0) from x: from between two
// entries to the neighbour, from an entry to the next one.
// IDS_MINIMIZE_AT_LIMIT below the first entry, IDS_MAXIMIZE_AT_LIMIT above the
// last.
template <class T>
T StepRateTable(const std::vector<T>& table, T x, int step);

// The index itself when not negative; else the target under the point (or
// the page's first), clamped to the list; 0 for an empty list.
int ResolveIndex(int index, const std::optional<POINT>& point, const CLayout& current, const CTargets& targets);

// The point of the first cell's image that the anchor holds in place.
POINT GetImagePosPoint(const CLayout& layout);

// IDS_NO_LAYOUT when there is no layout or it has no first cell.
const CLayout& RequireLayout(const CLayoutPtr& layout);

}  // namespace fvt
