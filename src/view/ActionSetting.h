#pragma once

#include "settings/Margin.h"
#include "view/Action.h"

#include <string>

namespace fvt {

struct CLayoutSetting;
struct CLoupeSetting;

// A leaf of a wheel family: its class and flags only name the direction
// (merging needs equal classes).
template <class Family, DWORD Flags>
class CWheelLeaf : public Family
{
public:
    explicit CWheelLeaf(int delta) : Family(Flags, delta) {}
};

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

// The loupe's wheel actions change a setting: no layout and no motion.
class CActionLoupeInOut : public CActionWheel
{
public:
    CMotionPtr CreateMotion(const CScene& scene) const override;

protected:
    using CActionWheel::CActionWheel;
};

// One step of the loupe's rate table per notch; turns the loupe on.
class CActionLoupeRateInOut : public CActionLoupeInOut
{
public:
    static CActionPtr Create(int delta);

    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;

protected:
    using CActionLoupeInOut::CActionLoupeInOut;
};

// One step of the loupe's size table per notch, keeping its aspect with
// UseHeight; turns the loupe on.
class CActionLoupeSizeInOut : public CActionLoupeInOut
{
public:
    static CActionPtr Create(int delta);

    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;

protected:
    using CActionLoupeInOut::CActionLoupeInOut;
};

// The margin whose horizontal gap the margin wheel and commands change:
// Margin1 for one row with UseMargin1, else Margin. IDS_NO_LAYOUT without a
// layout, IDS_ACTION_NO_EFFECT while zoomed.
CMargin& GetGapMargin(CLayoutSetting& setting, const CLayout* layout);
// The gap one step (+1 or -1 pixel) away, never below 0; IDS_ACTION_NO_EFFECT
// when it stays.
LONG StepGap(const CMargin& margin, int step);

// Shared by the loupe's wheel actions and commands: each turns the loupe
// on, sets the value, tells the loupe's listeners and answers the popup text.
// The rate as a percentage.
std::wstring SetLoupeRate(CLoupeSetting& loupe, double rate);
// The width; with UseHeight the height keeps the aspect. The text is the
// size on a screen of dpi (the width twice without UseHeight).
std::wstring SetLoupeWidth(CLoupeSetting& loupe, int width, int dpi);

using CActionMarginIn = CWheelLeaf<CActionMarginInOut, ActionFlags::NoMotion>;
using CActionMarginOut = CWheelLeaf<CActionMarginInOut, ActionFlags::NoMotion | ActionFlags::Backward>;
using CActionLoupeRateIn = CWheelLeaf<CActionLoupeRateInOut, 0>;
using CActionLoupeRateOut = CWheelLeaf<CActionLoupeRateInOut, ActionFlags::Backward>;
using CActionLoupeSizeIn = CWheelLeaf<CActionLoupeSizeInOut, 0>;
using CActionLoupeSizeOut = CWheelLeaf<CActionLoupeSizeInOut, ActionFlags::Backward>;

}  // namespace fvt
