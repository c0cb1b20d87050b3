#pragma once

#include "view/Action.h"

namespace fvt {

// One pixel more (in) or less (out) between the images per notch, shown at
// once; the setting changes without notifying its listeners.
class CActionMarginInOut : public CActionWheel
{
public:
    // delta > 0: in; else out.
    static CActionPtr Create(int delta);

    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;

protected:
    using CActionWheel::CActionWheel;
};

class CActionMarginIn : public CActionMarginInOut
{
public:
    explicit CActionMarginIn(int delta) : CActionMarginInOut(ActionFlags::NoMotion, delta) {}
};

class CActionMarginOut : public CActionMarginInOut
{
public:
    explicit CActionMarginOut(int delta)
        : CActionMarginInOut(ActionFlags::NoMotion | ActionFlags::Backward, delta)
    {
    }
};

// One step of the loupe's rate table per notch; turns the loupe on. No
// layout and no motion.
class CActionLoupeRateInOut : public CActionWheel
{
public:
    static CActionPtr Create(int delta);

    CMotionPtr CreateMotion(const CScene& scene) const override;
    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;

protected:
    using CActionWheel::CActionWheel;
};

class CActionLoupeRateIn : public CActionLoupeRateInOut
{
public:
    explicit CActionLoupeRateIn(int delta) : CActionLoupeRateInOut(0, delta) {}
};

class CActionLoupeRateOut : public CActionLoupeRateInOut
{
public:
    explicit CActionLoupeRateOut(int delta) : CActionLoupeRateInOut(ActionFlags::Backward, delta) {}
};

// One step of the loupe's size table per notch, keeping its aspect with
// UseHeight; turns the loupe on.
class CActionLoupeSizeInOut : public CActionWheel
{
public:
    static CActionPtr Create(int delta);

    CMotionPtr CreateMotion(const CScene& scene) const override;
    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;

protected:
    using CActionWheel::CActionWheel;
};

class CActionLoupeSizeIn : public CActionLoupeSizeInOut
{
public:
    explicit CActionLoupeSizeIn(int delta) : CActionLoupeSizeInOut(0, delta) {}
};

class CActionLoupeSizeOut : public CActionLoupeSizeInOut
{
public:
    explicit CActionLoupeSizeOut(int delta) : CActionLoupeSizeInOut(ActionFlags::Backward, delta) {}
};

}  // namespace fvt
