#pragma once

#include "TestScene.h"
#include "document/Target.h"
#include "render/layout/Layout.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"

#include <cstdint>
#include <functional>
#include <memory>

class CImg;

namespace render_test {

// An RGBA32 image whose pixel (x, y) is opaque colour(x, y) (0xRRGGBB).
std::shared_ptr<CImg> MakeImg(int width, int height, const std::function<uint32_t(int, int)>& colour);
std::shared_ptr<CImg> SolidImg(int width, int height, uint32_t rgb);

// A target as a finished load leaves it: information of the resized frame's
// size (or the given one) and frame 0 of the resized and thumbnail vectors,
// where given.
fvt::CTargetPtr FramedTarget(const std::shared_ptr<CImg>& resized, const std::shared_ptr<CImg>& thumbnail = nullptr,
                             SIZE infoSize = {});

// One page of cols x rows cells of the size, gap pixels between and around
// them, one target per cell from index 0; each image fills its cell.
fvt::CLayoutPtr GridPage(const fvt::CTargets& targets, int cols, int rows, SIZE cell, int gap);

// The settings root and its notifier as start-up makes them, and the scene.
// Frames are off, so that cells and gaps show plain colours.
struct CRenderWorld
{
    CRenderWorld();

    CSetting setting;
    CCurrentSettingScope scope{setting};
    fvt::CSettingManager manager;
    fvt_test::CTestScene scene;
};

}  // namespace render_test
