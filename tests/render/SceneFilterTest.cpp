/*
 * Tests the path from the filter settings to the spotlight on the screen. A settings change is
 * announced through CSettingManager, Snapshot then gives the number of active scene filters,
 * SetPoint moves the light and Apply sets up the shader for the next draw. Most tests run this
 * path in a CSpotlightWorld; the last compares drawn pixels with the formula in Brightness.
 */
#include "GpuFixture.h"
#include "render/dx/PixelShader.h"
#include "render/filters/SceneFilter.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using fvt_test::CGpu;
using fvt_test::CGpuTarget;

// The settings, their notifier and the manager, as start-up makes them.
struct CSpotlightWorld
{
    // The order of the members matters: the setting must exist before the scope that makes it
    // current, and the filter manager comes last so that it is destroyed before the setting
    // manager.
    CSetting setting;
    CCurrentSettingScope scope{setting};
    fvt::CSettingManager settings;
    fvt::CSceneFilterManager manager{CGpu::Get().Resources()};

    void Switch(DWORD flags)
    {
        setting.Filter.Flags = flags;
        // Changing the flags alone is not enough; the notification tells the filter manager about
        // them.
        settings.FireFilterChanged(nullptr);
    }
};

// Only the spotlight counts as a scene filter here: Mono alone gives 0, and both flags together
// give 1.
TEST(SceneFilter, TheFlagGivesTheSpotlight)
{
    CSpotlightWorld world;
    EXPECT_EQ(fvt::CSceneFilterManager::Get(), &world.manager);
    const dx::DeviceHandle& device = CGpu::Get().Device();
    EXPECT_EQ(world.manager.Snapshot(device), 0);
    world.Switch(FilterFlags::Spotlight | FilterFlags::Mono);
    EXPECT_EQ(world.manager.Snapshot(device), 1);
    world.Switch(FilterFlags::Mono);
    EXPECT_EQ(world.manager.Snapshot(device), 0);
}

TEST(SceneFilter, ManagerGoesBeforeTheSettingManager)
{
    CSetting setting;
    CCurrentSettingScope scope{setting};
    fvt::CSettingManager settings;
    {
        // The inner block ends the filter manager first. Notifying afterwards must not reach the
        // destroyed object.
        fvt::CSceneFilterManager manager(CGpu::Get().Resources());
    }
    EXPECT_EQ(fvt::CSceneFilterManager::Get(), nullptr);
    EXPECT_NO_THROW(settings.FireFilterChanged(nullptr));
}

TEST(SceneFilter, SpotlightLoadSetting)
{
    fvt::CSceneFilterSpotlight spotlight;
    CFilterSetting s;
    // Power is an exponent, so 7 gives 2^7 = 128 and 0 gives 1. Min is a byte scaled to 0..1, and
    // the radius is taken as it is.
    s.Spotlight.Power = 7;
    s.Spotlight.Min = 255;
    s.Spotlight.Radius = 40;
    spotlight.LoadSetting(s);
    EXPECT_FLOAT_EQ(spotlight.GetPower(), 128);
    EXPECT_FLOAT_EQ(spotlight.GetMin(), 1);
    EXPECT_FLOAT_EQ(spotlight.GetRadius(), 40);
    s.Spotlight.Power = 0;
    spotlight.LoadSetting(s);
    EXPECT_FLOAT_EQ(spotlight.GetPower(), 1);
}

TEST(SceneFilter, SetPointReportsOnlyChanges)
{
    CSpotlightWorld world;
    world.Switch(FilterFlags::Spotlight);
    const dx::DeviceHandle& device = CGpu::Get().Device();
    EXPECT_FALSE(world.manager.SetPoint(0, POINT{5, 5})) << "no snapshot yet";
    world.manager.Snapshot(device);
    // The light starts at (0, 0), so setting that point is no change.
    EXPECT_FALSE(world.manager.SetPoint(1, POINT{0, 0}));
    EXPECT_TRUE(world.manager.SetPoint(2, POINT{5, 0}));
    EXPECT_FALSE(world.manager.SetPoint(3, POINT{5, 0}));
    EXPECT_TRUE(world.manager.SetPoint(4, POINT{5, 6}));
}

// The brightness the shader gives a pixel centre.
double Brightness(int x, int y, POINT c, double radius, double min, double power)
{
    // Distance is measured from the pixel's centre, hence the 0.5.
    const double d = std::hypot(x + 0.5 - c.x, y + 0.5 - c.y);
    const double k = (d - radius) * power / CGpuTarget::kSize;
    // A logistic falloff: well inside the radius the exponential vanishes and the result is 1, far
    // outside it is min, and at the radius it is halfway. With min 0.2 that is 0.6, or 120 of 200.
    return std::clamp(min + (1 - min) / (1 + std::exp(k)), 0.0, 1.0);
}

TEST(SceneFilter, SpotlightDrawsBrightAtThePoint)
{
    constexpr int kGrey = 200;
    constexpr int kSide = CGpuTarget::kSize;
    const dx::CTexture scene = fvt_test::MakeTexture(kSide, kSide, [](int, int) { return 0xFFC8C8C8u; });
    const POINT point{20, 20};
    for (int power : {7, 0}) {
        SCOPED_TRACE(power);
        CSpotlightWorld world;
        world.setting.Filter.Spotlight = {10, 51, power};
        world.Switch(FilterFlags::Spotlight);
        CGpuTarget target;
        const dx::DeviceHandle& device = target.Device();
        // The snapshot has to come before SetPoint, which finds no filter to move without it.
        ASSERT_EQ(world.manager.Snapshot(device), 1);
        world.manager.SetPoint(0, point);
        world.manager.Apply(0, device, RECT{0, 0, kSide, kSide});
        scene.DrawAtOrigin(device);
        dx::SetPixelShader(device, nullptr);
        const fvt_test::CPixels pixels = target.ReadBack();
        const double p = std::pow(2.0, power);
        for (POINT at : {POINT{20, 20}, POINT{62, 62}, POINT{26, 27}, POINT{29, 19}}) {
            const int v = static_cast<int>(std::lround(kGrey * Brightness(at.x, at.y, point, 10, 0.2, p)));
            EXPECT_PIXEL_NEAR(pixels, at.x, at.y, static_cast<uint32_t>((v << 16) | (v << 8) | v), 3);
        }
        // Fixed numbers that do not depend on Brightness: 0x28 is 200 * 51 / 255 = 40 and 0x78 is
        // 120. Pixel (26, 27) lies 9.92 from the point, slightly inside the radius of 10, so it
        // gets a wider tolerance.
        if (power == 7) {
            EXPECT_PIXEL_NEAR(pixels, 20, 20, 0xC8C8C8u, 3);  // bright at the point
            EXPECT_PIXEL_NEAR(pixels, 62, 62, 0x282828u, 3);  // Min far away
            EXPECT_PIXEL_NEAR(pixels, 26, 27, 0x787878u, 8);  // halfway at the radius
        }
    }
}

}  // namespace
