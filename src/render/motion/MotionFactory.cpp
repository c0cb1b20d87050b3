/*
 * Turns a transition value and the Motion settings into a motion object ready to be given its
 * layouts. A random request is first resolved to a concrete kind, and the wipe gets its direction
 * and edge sharpness from the scene's settings. Angles are handled in whole degrees and become
 * radians only at the last step.
 */
#include "render/motion/MotionFactory.h"

#include "render/renderers/Renderer.h"
#include "settings/Setting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fvt {
namespace {

constexpr double kPi = 3.141592653589793;

// Reseeded from the tick count on every draw, as the transitions always
// have: two calls within one millisecond draw alike.
int DrawRandom()
{
    std::srand(::GetTickCount());
    return std::rand();
}

int NonNegativeDegrees(int angle)
{
    // The remainder keeps the sign of the angle: -90 stays -90 and becomes 270 below.
    angle %= 360;
    return angle < 0 ? angle + 360 : angle;
}

// Mirrors the direction top to bottom when it is mostly vertical, else left
// to right.
int InvertAngle(int angle)
{
    const int a = NonNegativeDegrees(angle);
    // Eighths 1, 2, 5 and 6 cover 45 to 134 and 225 to 314 degrees. So 90 becomes -90 and 30
    // becomes 150; the result may be negative, and CreateWipeMotion brings it back into range.
    switch (a / 45) {
    case 1:
    case 2:
    case 5:
    case 6:
        return -a;
    default:
        return 180 - a;
    }
}

int WipeAngle(const CWipeSetting& wipe, bool backward, bool fromRight)
{
    // A cyclic wipe ignores both invert flags.
    if (wipe.Flags & WipeFlags::Cyclic) {
        // A hand-edited Step of 0 gives no circle of steps: the start angle.
        if (wipe.Step == 0)
            return wipe.Start;
        // Dividing 359 rather than 360 keeps the full turn from repeating the start angle. A Step
        // of 90 gives e = 3 and k from 0 to 3; a Step of -90 gives k from -3 to 0, so the offsets
        // again run from 0 to 270.
        const int e = 359 / wipe.Step;
        const int k = std::min(e, 0) + DrawRandom() % (std::abs(e) + 1);
        return wipe.Start + wipe.Step * k;
    }
    // The two flags cancel out: going backward in a right-to-left layout with both set uses the
    // start angle unchanged.
    bool invert = (wipe.Flags & WipeFlags::InvertOnBack) && backward;
    if ((wipe.Flags & WipeFlags::InvertOnRight) && fromRight)
        invert = !invert;
    return invert ? InvertAngle(wipe.Start) : wipe.Start;
}

std::shared_ptr<CMotionFade> CreateFade(bool withBackground)
{
    auto fade = std::make_shared<CMotionFade>();
    fade->m_withBackground = withBackground;
    // Opaque black is the colour the fade clears to; with withBackground set, the background is
    // drawn over it.
    fade->m_colour = 0xFF000000;
    return fade;
}

}  // namespace

int ToTransitionValue(::TransitionType type)
{
    switch (type) {
    case ::TransitionType::Random: return TRANSITION_RANDOM;
    case ::TransitionType::Overlap: return TRANSITION_OVERLAP;
    case ::TransitionType::Fade: return TRANSITION_FADE;
    case ::TransitionType::CustomFade: return TRANSITION_CUSTOM_FADE;
    case ::TransitionType::Scroll: return TRANSITION_SCROLL;
    case ::TransitionType::Wipe: return TRANSITION_WIPE;
    case ::TransitionType::MonoFade: return TRANSITION_MONO_FADE;
    case ::TransitionType::RippleFade: return TRANSITION_RIPPLE_FADE;
    case ::TransitionType::None: break;
    }
    return TRANSITION_NONE;
}

std::shared_ptr<CMotion> CreateMotion(const CScene& scene, int transition, bool backward)
{
    // The remainder is 0 to 6, so adding TRANSITION_OVERLAP yields 2 to 8 and can give neither
    // None nor Random again.
    if (transition == TRANSITION_RANDOM)
        transition = DrawRandom() % 7 + TRANSITION_OVERLAP;
    switch (transition) {
    case TRANSITION_OVERLAP: return std::make_shared<CMotionOverlap>();
    case TRANSITION_FADE: return CreateFade(false);
    case TRANSITION_CUSTOM_FADE: return CreateFade(true);
    case TRANSITION_SCROLL: return std::make_shared<CMotionScroll>(backward);
    case TRANSITION_WIPE: return CreateWipeMotion(scene, backward);
    case TRANSITION_MONO_FADE: return std::make_shared<CMotionMono>();
    case TRANSITION_RIPPLE_FADE: return std::make_shared<CMotionRipple>();
    default: return std::make_shared<CMotionNone>();
    }
}

std::shared_ptr<CMotionWipe> CreateWipeMotion(const CScene& scene, bool backward)
{
    const CWipeSetting& wipe = scene.GetSetting().Motion.Wipe;
    auto motion = std::make_shared<CMotionWipe>();
    const int angle = NonNegativeDegrees(WipeAngle(wipe, backward, scene.IsLayoutFromRight()));
    motion->SetAngle(angle * kPi / 180);
    // Power is an exponent, so a setting of 3 gives 8 and 0 gives 1. SetPower divides by this
    // value, which negative settings make small but not negative.
    motion->SetPower(std::pow(2.0, wipe.Power));
    return motion;
}

}  // namespace fvt
