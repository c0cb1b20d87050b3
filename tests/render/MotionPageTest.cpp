#include "CapsStandIn.h"
#include "GpuFixture.h"
#include "RenderTestSupport.h"
#include "TestScene.h"
#include "render/dx/DxDeviceSetup.h"
#include "render/motion/MotionPage.h"
#include "support/FlatRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

using fvt_test::CGpu;
using fvt_test::CPixels;
using fvt_test::CGpuTarget;
using fvt_test::CTestScene;

constexpr int kHalf = CGpuTarget::kSize / 2;
constexpr int kTop = kHalf / 2;          // a row in the top half
constexpr int kBottom = kHalf + kTop;    // one in the bottom half

// Two pages of two cells each: the old one shows targets 0 (top half) and 1
// (bottom half), the new one targets 2 and 3.
class CTwoPages
{
public:
    CTwoPages() : m_targets(render_test::SizedTargets(4)), m_old(Page(0)), m_new(Page(2)) {}

    void Give(fvt::CMotionPage& motion, double progress) const
    {
        motion.m_from = m_old;
        motion.m_to = m_new;
        motion.m_progress = progress;
    }

    // First: the pages are made from them.
    fvt::CTargets m_targets;
    fvt::CLayoutPtr m_old;
    fvt::CLayoutPtr m_new;

private:
    fvt::CLayoutPtr Page(int first) const
    {
        auto layout = std::make_shared<fvt::CLayout>();
        layout->m_indexOffset = layout->m_first = first;
        layout->m_end = layout->m_last = first + 2;
        for (int i = 0; i < 2; ++i) {
            auto cell = std::make_shared<fvt::CFrame>();
            cell->m_target = m_targets[static_cast<size_t>(first + i)];
            cell->m_cellRect = {0, kHalf * i, CGpuTarget::kSize, kHalf * (i + 1)};
            layout->m_cells.push_back(cell);
        }
        return layout;
    }
};

const uint32_t kOldTop = CFlatRenderer::CellColor(0);
const uint32_t kOldBottom = CFlatRenderer::CellColor(1);
const uint32_t kNewTop = CFlatRenderer::CellColor(2);
const uint32_t kNewBottom = CFlatRenderer::CellColor(3);

// over with alpha (0 to 255) blended onto under, channel by channel.
uint32_t Blend(uint32_t over, uint32_t under, int alpha)
{
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((over >> shift) & 0xFF);
        const int b = static_cast<int>((under >> shift) & 0xFF);
        result |= static_cast<uint32_t>((a * alpha + b * (255 - alpha)) / 255) << shift;
    }
    return result;
}

uint32_t Grey(double luma)
{
    const auto v = static_cast<uint32_t>(luma + 0.5);
    return (v << 16) | (v << 8) | v;
}

double LumaOf(uint32_t c)
{
    return 0.3 * ((c >> 16) & 0xFF) + 0.59 * ((c >> 8) & 0xFF) + 0.11 * (c & 0xFF);
}

// Renders the motion once onto the small target and reads it back.
CPixels RenderOnce(fvt::CMotionPage& motion, fvt::CRenderer& renderer)
{
    CGpuTarget target;
    CTestScene scene;
    motion.Render(scene, renderer);
    return target.ReadBack();
}

// Neither page stays bound to a texture stage.
void ExpectNoPageBound()
{
    for (const DWORD stage : {0u, 1u}) {
        ATL::CComPtr<IDirect3DBaseTexture9> texture;
        ASSERT_EQ(CGpu::Get().Device()->GetTexture(stage, &texture), D3D_OK);
        EXPECT_EQ(texture, nullptr) << "stage " << stage;
    }
}

// Counts the draws of each layout.
class CCountingRenderer : public CFlatRenderer
{
public:
    void DrawCells(fvt::CScene& scene, const fvt::CLayout& layout, bool quality, int from, int to,
                   int step) override
    {
        m_drawn.push_back(&layout);
        CFlatRenderer::DrawCells(scene, layout, quality, from, to, step);
    }
    int Count(const fvt::CLayoutPtr& layout) const
    {
        return static_cast<int>(std::count(m_drawn.begin(), m_drawn.end(), layout.get()));
    }

    std::vector<const fvt::CLayout*> m_drawn;
};

TEST(MotionPage, OldPageOnceNewPageEveryFrame)
{
    const CTwoPages pages;
    fvt::CMotionOverlap motion;
    pages.Give(motion, 0.0);
    CCountingRenderer renderer;
    for (const double p : {0.0, 0.3, 0.6}) {
        motion.m_progress = p;
        RenderOnce(motion, renderer);
    }
    EXPECT_EQ(renderer.Count(pages.m_old), 1);
    EXPECT_EQ(renderer.Count(pages.m_new), 3);
    // Either page missing: nothing is drawn.
    fvt::CMotionOverlap empty;
    empty.m_to = pages.m_new;
    RenderOnce(empty, renderer);
    EXPECT_EQ(renderer.Count(pages.m_new), 3);
    EXPECT_EQ(empty.GetStartIndex(), 2);
    EXPECT_EQ(empty.GetEndIndex(), 4);
    EXPECT_EQ(motion.GetStartIndex(), 0);
    EXPECT_EQ(motion.GetEndIndex(), 4);
}

// The test scene with a back buffer of another size.
class CSizedScene : public CTestScene
{
public:
    explicit CSizedScene(int side) : m_side(side) {}
    SIZE GetBackBufferSize() const override { return {m_side, m_side}; }

private:
    int m_side;
};

// A reset empties the pool the pages are in (the view resets its device for
// every new size): the old page is drawn again, into the new target of the
// new size, and stays in the cross-fade to the end.
TEST(MotionPage, AResetDuringTheTransitionDrawsTheOldPageAgain)
{
    CGpu& gpu = CGpu::Get();
    const CTwoPages pages;
    CCountingRenderer renderer;
    fvt::CMotionOverlap motion;
    pages.Give(motion, 0.2);
    RenderOnce(motion, renderer);
    for (const int side : {CGpuTarget::kSize, CGpuTarget::kSize * 3 / 4}) {
        SCOPED_TRACE(side);
        ASSERT_TRUE(dx::ResetWindowDevice(gpu.State(), gpu.Window(), gpu.Resources()));
        for (const double p : {0.5, 0.7}) {
            motion.m_progress = p;
            CGpuTarget target;
            CSizedScene scene(side);
            motion.Render(scene, renderer);
            const CPixels pixels = target.ReadBack();
            const int alpha = static_cast<int>(p * 255);
            EXPECT_PIXEL_NEAR(pixels, 5, kTop, Blend(kNewTop, kOldTop, alpha), 2);
            EXPECT_PIXEL_NEAR(pixels, side - 5, side / 4, Blend(kNewTop, kOldTop, alpha), 2);
        }
    }
    EXPECT_EQ(renderer.Count(pages.m_old), 3);
}

// Several monitors side by side make a back buffer wider than the device's
// widest texture (8192 on many Windows devices), so no page as large can be
// made: the new page shows at once, whole, instead of a black window or an
// error on every frame.
TEST(MotionPage, ABackBufferBeyondTheDeviceLimitShowsTheNewPageAtOnce)
{
    const CTwoPages pages;
    CFlatRenderer renderer;
    fvt::CMotionOverlap motion;
    pages.Give(motion, 0.5);
    CGpu::Get().Resources().GetRenderTargets().Release();
    const render_test::CCapsStandIn standIn(render_test::TextureLimit<CGpuTarget::kSize / 2>);
    CPixels pixels;
    EXPECT_NO_THROW(pixels = RenderOnce(motion, renderer));
    EXPECT_PIXEL_NEAR(pixels, 5, kTop, kNewTop, 0);
    EXPECT_PIXEL_NEAR(pixels, CGpuTarget::kSize - 5, kBottom, kNewBottom, 0);
    render_test::ExpectRenderTargetsWithin(CGpuTarget::kSize / 2);
    ExpectNoPageBound();
}

TEST(MotionPage, Fade)
{
    const CTwoPages pages;
    CFlatRenderer renderer;
    fvt::CMotionFade fade;
    pages.Give(fade, 0.25);
    // sin²(π/4) × 255 = 127.5: the old page with alpha 127 over black.
    CPixels pixels = RenderOnce(fade, renderer);
    EXPECT_PIXEL_NEAR(pixels, 5, kTop, Blend(kOldTop, 0, 127), 2);
    EXPECT_PIXEL_NEAR(pixels, 5, kBottom, Blend(kOldBottom, 0, 127), 2);

    fade.m_progress = 0.5;
    pixels = RenderOnce(fade, renderer);
    EXPECT_PIXEL_NEAR(pixels, 5, kTop, 0u, 1);
    EXPECT_PIXEL_NEAR(pixels, 40, kBottom, 0u, 1);

    fade.m_progress = 0.75;
    pixels = RenderOnce(fade, renderer);
    EXPECT_PIXEL_NEAR(pixels, 5, kTop, Blend(kNewTop, 0, 127), 2);

    fvt::CMotionFade custom;
    custom.m_withBackground = true;
    pages.Give(custom, 0.5);
    pixels = RenderOnce(custom, renderer);
    EXPECT_PIXEL_NEAR(pixels, 5, kTop, CFlatRenderer::kBackground, 1);
    EXPECT_PIXEL_NEAR(pixels, 40, kBottom, CFlatRenderer::kBackground, 1);
}

TEST(MotionPage, OverlapCrossFades)
{
    const CTwoPages pages;
    CFlatRenderer renderer;
    fvt::CMotionOverlap overlap;
    pages.Give(overlap, 0.5);
    const CPixels pixels = RenderOnce(overlap, renderer);
    EXPECT_PIXEL_NEAR(pixels, 5, kTop, Blend(kNewTop, kOldTop, 127), 2);
    EXPECT_PIXEL_NEAR(pixels, 5, kBottom, Blend(kNewBottom, kOldBottom, 127), 2);
}

TEST(MotionPage, MonoIsGreyHalfway)
{
    const CTwoPages pages;
    CFlatRenderer renderer;
    fvt::CMotionMono mono;
    pages.Give(mono, 0.5);
    const CPixels pixels = RenderOnce(mono, renderer);
    EXPECT_PIXEL_NEAR(pixels, 5, kTop, Grey((LumaOf(kOldTop) + LumaOf(kNewTop)) / 2), 3);
    EXPECT_PIXEL_NEAR(pixels, 5, kBottom, Grey((LumaOf(kOldBottom) + LumaOf(kNewBottom)) / 2), 3);

    // Near the end the new page has its colour back.
    mono.m_progress = 0.999;
    EXPECT_PIXEL_NEAR(RenderOnce(mono, renderer), 5, kTop, kNewTop, 3);
}

TEST(MotionPage, RippleFadesTheOldPageOut)
{
    const CTwoPages pages;
    CFlatRenderer renderer;
    fvt::CMotionRipple ripple;
    pages.Give(ripple, 0.0);
    // Alpha 0.9975 at the start, nearly none at the end; the corners are
    // far from the centre's ripple.
    EXPECT_PIXEL_NEAR(RenderOnce(ripple, renderer), 1, 1, kOldTop, 3);
    ripple.m_progress = 0.99;
    EXPECT_PIXEL_NEAR(RenderOnce(ripple, renderer), 1, CGpuTarget::kSize - 2, kNewBottom, 3);
}

TEST(MotionPage, ScrollRaisesTheNewPage)
{
    const CTwoPages pages;
    CFlatRenderer renderer;
    fvt::CMotionScroll scroll;
    pages.Give(scroll, 0.5);
    // Halfway up: the old page's lower half on top, the new page's upper
    // half below it.
    CPixels pixels = RenderOnce(scroll, renderer);
    EXPECT_PIXEL_NEAR(pixels, 5, kTop, kOldBottom, 2);
    EXPECT_PIXEL_NEAR(pixels, 5, kBottom, kNewTop, 2);

    fvt::CMotionScroll back(true);
    pages.Give(back, 0.5);
    pixels = RenderOnce(back, renderer);
    EXPECT_PIXEL_NEAR(pixels, 5, kTop, kNewBottom, 2);
    EXPECT_PIXEL_NEAR(pixels, 5, kBottom, kOldTop, 2);
    ExpectNoPageBound();
}

TEST(MotionPage, WipeUpwardHalfway)
{
    const CTwoPages pages;
    CFlatRenderer renderer;
    fvt::CMotionWipe wipe;
    EXPECT_DOUBLE_EQ(wipe.m_angle, -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(wipe.m_power, 10.0);
    wipe.SetPower(128);
    pages.Give(wipe, 0.5);
    const CPixels pixels = RenderOnce(wipe, renderer);
    EXPECT_PIXEL_NEAR(pixels, 5, kTop, kOldTop, 2);
    EXPECT_PIXEL_NEAR(pixels, 5, kBottom, kNewBottom, 2);

    // The edge starts and ends outside the view.
    wipe.m_progress = 0.0;
    EXPECT_PIXEL_NEAR(RenderOnce(wipe, renderer), 5, CGpuTarget::kSize - 1, kOldBottom, 2);
    wipe.m_progress = 0.999;
    EXPECT_PIXEL_NEAR(RenderOnce(wipe, renderer), 5, 0, kNewTop, 2);
}

// Throws on its n-th draw.
class CThrowingRenderer : public CFlatRenderer
{
public:
    explicit CThrowingRenderer(int throwAt) : m_left(throwAt) {}
    void DrawCells(fvt::CScene& scene, const fvt::CLayout& layout, bool quality, int from, int to,
                   int step) override
    {
        CFlatRenderer::DrawCells(scene, layout, quality, from, to, step);
        if (--m_left == 0)
            throw std::runtime_error("drawing failed");
    }

private:
    int m_left;
};

TEST(MotionPage, ThrowingRendererLeavesTheBackBufferBound)
{
    // The old page, the new page of the first frame, the new page of the
    // second.
    for (const int throwAt : {1, 2, 3}) {
        SCOPED_TRACE(throwAt);
        CGpu& gpu = CGpu::Get();
        const dx::DeviceHandle& device = gpu.Device();
        dx::SurfaceHandle backBuffer, bound;
        dx::GetRenderTarget(backBuffer, device, 0);
        {
            const CTwoPages pages;
            CThrowingRenderer renderer(throwAt);
            fvt::CMotionOverlap motion;
            pages.Give(motion, 0.5);
            CTestScene scene;
            dx::CSceneScope frame;
            dx::BeginFrame(device, frame);
            EXPECT_THROW(
                {
                    motion.Render(scene, renderer);
                    motion.Render(scene, renderer);
                },
                std::runtime_error);
            dx::GetRenderTarget(bound, device, 0);
            EXPECT_EQ(bound, backBuffer);
            ExpectNoPageBound();
        }
        bound.Release();
        backBuffer.Release();
        EXPECT_NO_THROW(dx::ResetWindowDevice(gpu.State(), gpu.Window(), gpu.Resources()));
    }
}

}  // namespace
