#pragma once

#include "render/motion/MotionPage.h"
#include "settings/SettingEnums.h"

#include <memory>

namespace fvt {

class CScene;

// The page transition kinds by the values the factory and the page-effect
// commands use.
enum TransitionValue : int {
    TRANSITION_NONE = 0,
    TRANSITION_RANDOM = 1,
    TRANSITION_OVERLAP = 2,
    TRANSITION_FADE = 3,
    TRANSITION_CUSTOM_FADE = 4,
    TRANSITION_SCROLL = 5,
    TRANSITION_WIPE = 6,
    TRANSITION_MONO_FADE = 7,
    TRANSITION_RIPPLE_FADE = 8,
};

// The value of a kind as the settings file names it (its vocabulary puts
// Random first and None last).
int ToTransitionValue(::TransitionType type);

// A new motion for a page step, never empty: a page transition with
// progress 0, or a finished CMotionNone for None and for any value outside
// 0 to 8. Random draws one of the kinds 2 to 8 anew on every call. The wipe
// reads the scene's Motion settings.
std::shared_ptr<CMotion> CreateMotion(const CScene& scene, int transition, bool backward);
// The wipe set up from the Motion section's Wipe record; the right-to-left
// switch is the one of the scene's current layout.
std::shared_ptr<CMotionWipe> CreateWipeMotion(const CScene& scene, bool backward);

}  // namespace fvt
