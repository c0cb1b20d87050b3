/*
 * Draws whole pages through CSceneRenderer with the spotlight on, off, and where its scene image
 * cannot be made. The fixtures stack up: CSpotlightRenderWorld adds the filter manager and a
 * small, hard light to the common render world, and CSpotlitPage adds a white page and a renderer
 * that has already followed the cursor once. The last test calls DrawThroughSceneFilter directly
 * with a renderer that throws, to check that the device is left as it was.
 */
#include "CapsStandIn.h"
#include "PageFixture.h"
#include "foundation/ErrorGuard.h"
#include "render/filters/SceneFilter.h"
#include "render/renderers/SceneRenderer.h"
#include "render/textures/RenderResources.h"
#include "resources/strings/foundation.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

namespace {

using fvt_test::CGpu;
using fvt_test::CGpuTarget;
using fvt_test::CPixels;
using render_test::FramedTarget;
using render_test::GridPage;
using render_test::SolidImg;

// The plain mean of the three channels, 255 for white; enough to tell lit from dark.
int SceneLuma(uint32_t c)
{
    return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
}

struct CSpotlightRenderWorld : render_test::CRenderWorld
{
    CSpotlightRenderWorld()
    {
        // With Min 0 everything far from the light turns black, so lit and unlit pixels cannot be
        // confused.
        setting.Filter.Spotlight.Radius = 8;
        setting.Filter.Spotlight.Min = 0;
        setting.Filter.Spotlight.Power = 7;
    }
    void Switch(DWORD flags)
    {
        setting.Filter.Flags = flags;
        manager.FireFilterChanged(nullptr);
    }

    // As a member of the derived struct it is built after the base's settings and manager and
    // destroyed before them, the order the filter manager needs.
    fvt::CSceneFilterManager filters{CGpu::Get().Resources()};
};

// A white page with the spotlight on, its light at (16, 16).
struct CSpotlitPage : CSpotlightRenderWorld
{
    CSpotlitPage()
    {
        Switch(FilterFlags::Spotlight);
        // The snapshot must follow the switch and precede the update; otherwise there is no
        // spotlight yet to take the point.
        filters.Snapshot(scene.GetDevice());
        followed = renderer.Update(0, POINT{16, 16});
    }

    fvt::CLayoutPtr page = GridPage({FramedTarget(SolidImg(64, 64, 0xFFFFFF))}, 1, 1, {64, 64}, 0);
    fvt::CSceneRenderer renderer{scene};
    bool followed = false;  // the first update asked for a redraw
};

TEST(SceneRenderer, DrawsThroughTheSpotlightAndWithoutIt)
{
    CSpotlitPage world;
    fvt::CSceneRenderer& renderer = world.renderer;
    const fvt::CLayoutPtr& page = world.page;
    EXPECT_TRUE(world.followed) << "the spotlight follows the cursor";
    {
        CGpuTarget target;
        renderer.Draw(world.scene, *page, true);
        const CPixels pixels = target.ReadBack();
        // Pixel (16, 16) is under one pixel from the light, (56, 56) about 57 away, against a
        // radius of 8.
        EXPECT_GT(SceneLuma(pixels.At(16, 16)), 200) << "inside the light";
        EXPECT_LT(SceneLuma(pixels.At(56, 56)), 30) << "far outside it";
    }
    // The same renderer and page are used again, so nothing of the filter may linger: white must
    // come back exactly.
    world.Switch(0);
    {
        CGpuTarget target;
        renderer.Draw(world.scene, *page, true);
        EXPECT_PIXEL_NEAR(target.ReadBack(), 56, 56, 0xFFFFFF, 0);
    }
}

// Several monitors side by side make a back buffer wider than the device's
// widest texture, so no scene image as large can be made: the scene is drawn
// unfiltered, whole, and no target beyond the device's limits is made.
TEST(SceneRenderer, ABackBufferBeyondTheDeviceLimitIsDrawnUnfiltered)
{
    CSpotlitPage world;
    // Empties the shared pool, so that targets left by earlier tests are neither reused nor
    // counted in the final check.
    CGpu::Get().Resources().GetRenderTargets().Release();
    // The limit of 32 is below the 64 pixels of the page and holds until the test ends.
    const render_test::CCapsStandIn standIn(render_test::TextureLimit<32>);
    CGpuTarget target;
    EXPECT_NO_THROW(world.renderer.Draw(world.scene, *world.page, true));
    const CPixels pixels = target.ReadBack();
    EXPECT_PIXEL_NEAR(pixels, 16, 16, 0xFFFFFF, 0);
    EXPECT_PIXEL_NEAR(pixels, 56, 56, 0xFFFFFF, 0);
    render_test::ExpectRenderTargetsWithin(32);
}

class CThrowingSceneRenderer : public fvt::CRenderer
{
public:
    void DrawCells(fvt::CScene&, const fvt::CLayout&, bool, int, int, int) override { ThrowError(IDS_INTERNAL_ERROR); }
};

TEST(SceneRenderer, AThrowInsideTheFilterPathPutsTheBackBufferBack)
{
    CSpotlightRenderWorld world;
    world.Switch(FilterFlags::Spotlight);
    CGpu& gpu = CGpu::Get();
    const dx::DeviceHandle& device = gpu.Device();
    CThrowingSceneRenderer thrower;
    {
        // The handles live in their own block because a Direct3D 9 device cannot be reset while
        // references to its back buffer are held.
        dx::SurfaceHandle before, after;
        dx::GetRenderTarget(before, device, 0);
        // An empty layout will do, since the renderer throws before reading it.
        EXPECT_EQ(fvt_test::ThrownId([&] { fvt::DrawThroughSceneFilter(thrower, world.scene, fvt::CLayout(), true, 0, 0, 1); }),
                  IDS_INTERNAL_ERROR);
        dx::GetRenderTarget(after, device, 0);
        EXPECT_EQ(after.p, before.p);
    }
    // The pooled target is bound nowhere, so the device can be reset.
    EXPECT_TRUE(dx::ResetWindowDevice(gpu.State(), gpu.Window(), gpu.Resources()));
    EXPECT_TRUE(dx::IsDeviceOk(device));
}

}  // namespace
