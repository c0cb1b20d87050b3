#include "PageFixture.h"
#include "render/renderers/AnchorMsg.h"
#include "render/renderers/ImageRenderer.h"
#include "render/renderers/LayoutRenderer.h"
#include "render/renderers/StateRenderer.h"

#include <gtest/gtest.h>

namespace {

using fvt_test::CGpuTarget;
using fvt_test::CPixels;
using render_test::FramedTarget;
using render_test::GridPage;
using render_test::SolidImg;

constexpr uint32_t kBk = 0x203040;

uint32_t CellColour(int i)
{
    return 0x101010u * static_cast<uint32_t>(i + 1) ^ (i % 2 ? 0xC00000u : 0x00C000u);
}

POINT Centre(const RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST(LayoutRenderer, APageShowsEveryCellOverTheBackground)
{
    render_test::CRenderWorld world;
    world.setting.Design.BkColor = RGB(0x20, 0x30, 0x40);
    fvt::CTargets targets;
    for (int i = 0; i < 12; ++i)
        targets.push_back(FramedTarget(SolidImg(12, 16, CellColour(i))));
    const fvt::CLayoutPtr page = GridPage(targets, 4, 3, {12, 16}, 3);
    fvt::CLayoutRenderer renderer(world.scene);
    CGpuTarget target;
    renderer.Draw(world.scene, *page, true);
    const CPixels pixels = target.ReadBack();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const POINT c = Centre(page->m_cells[i]->m_cellRect);
        EXPECT_PIXEL_NEAR(pixels, c.x, c.y, CellColour(i), 0);
    }
    EXPECT_PIXEL_NEAR(pixels, 1, 1, kBk, 0);
    EXPECT_PIXEL_NEAR(pixels, 16, 10, kBk, 0);  // the gap between the first two cells
}

// Union layouts of motions: cells beyond the page lie under the page's own,
// the ones further out under those nearer.
TEST(LayoutRenderer, ThePagesImagesStayOnTop)
{
    render_test::CRenderWorld world;
    fvt::CTargets targets;
    for (int i = 0; i < 4; ++i)
        targets.push_back(FramedTarget(SolidImg(20, 20, CellColour(i))));
    fvt::CLayoutPtr layout = GridPage(targets, 4, 1, {20, 20}, 2);
    // Cells 2 and 3 come after the page of cells 0 and 1 and overlap them:
    // 2 over 0 entirely, 3 over the right half of 1 and of 2.
    layout->m_cells[2]->m_cellRect = layout->m_cells[2]->m_imageRect = layout->m_cells[0]->m_cellRect;
    layout->m_cells[3]->m_cellRect = layout->m_cells[3]->m_imageRect = RECT{12, 2, 32, 22};
    layout->m_last = 2;
    fvt::CLayoutRenderer renderer(world.scene);
    {
        CGpuTarget target;
        renderer.Draw(world.scene, *layout, true);
        const CPixels pixels = target.ReadBack();
        EXPECT_PIXEL_NEAR(pixels, 12, 12, CellColour(0), 0) << "the page over a later cell";
        EXPECT_PIXEL_NEAR(pixels, 30, 12, CellColour(1), 0);
    }
    // A backward union (the page's end before the range): all descending,
    // so the lowest index ends on top.
    layout->m_last = -1;
    {
        CGpuTarget target;
        renderer.Draw(world.scene, *layout, true);
        const CPixels pixels = target.ReadBack();
        EXPECT_PIXEL_NEAR(pixels, 12, 12, CellColour(0), 0);
        EXPECT_PIXEL_NEAR(pixels, 30, 12, CellColour(1), 0);
    }
    // Beyond cells drawn descending: 2 over 3 where only they overlap.
    layout->m_cells[0]->m_cellRect = layout->m_cells[0]->m_imageRect = RECT{40, 40, 60, 60};
    layout->m_last = 2;
    {
        CGpuTarget target;
        renderer.Draw(world.scene, *layout, true);
        const CPixels pixels = target.ReadBack();
        EXPECT_PIXEL_NEAR(pixels, 14, 12, CellColour(2), 0);
    }
}

TEST(LayoutRenderer, TagsLieOverTheImages)
{
    render_test::CRenderWorld world;
    world.setting.Layout.ShowInfo = true;
    const fvt::CLayoutPtr page = GridPage({FramedTarget(SolidImg(64, 64, 0xFFFFFF))}, 1, 1, {64, 64}, 0);
    fvt::CLayoutRenderer renderer(world.scene);
    CGpuTarget target;
    renderer.Draw(world.scene, *page, true);
    const CPixels pixels = target.ReadBack();
    EXPECT_PIXEL_NEAR(pixels, 32, 4, 0xFFFFFF, 0) << "the image";
    int covered = 0;
    for (int x = 0; x < CGpuTarget::kSize; ++x)
        covered += !fvt_test::ColorNear(pixels.At(x, 60), 0xFFFFFF, 8);
    EXPECT_GT(covered, 32) << "the information tag along the bottom";
}

// A drag-zoom's anchor at the middle of the view.
class CAnchoredScene : public fvt_test::CTestScene
{
public:
    int GetAnchorType() const override { return fvt::ANCHOR_ZOOM_T; }
    bool GetAnchorPoint(POINT& point) const override
    {
        point = {32, 32};
        return m_anchored;
    }

    bool m_anchored = true;
};

TEST(LayoutRenderer, TheAnchorLiesOverTheCells)
{
    render_test::CRenderWorld world;
    CAnchoredScene scene;
    const fvt::CLayoutPtr page = GridPage({FramedTarget(SolidImg(64, 64, 0))}, 1, 1, {64, 64}, 0);
    fvt::CLayoutRenderer renderer(scene);
    for (const bool anchored : {false, true}) {
        SCOPED_TRACE(anchored);
        scene.m_anchored = anchored;
        CGpuTarget target;
        renderer.Draw(scene, *page, true);
        const CPixels pixels = target.ReadBack();
        int lit = 0;
        for (int y = 0; y < CGpuTarget::kSize; ++y)
            for (int x = 0; x < CGpuTarget::kSize; ++x)
                lit += (pixels.At(x, y) & 0xFFFFFF) != 0;
        if (anchored)
            EXPECT_GT(lit, 100) << "the arrow over the black image";
        else
            EXPECT_EQ(lit, 0);
    }
}

// The loading animation moves on, and asks for frames, only while a visible
// cell waits for its picture: a still page of loaded pictures asks for none.
TEST(LayoutRenderer, TheLoadingClockRunsOnlyWhileAVisibleCellLoads)
{
    render_test::CRenderWorld world;
    fvt::CLayoutRenderer renderer(world.scene);
    const std::shared_ptr<fvt::CNowLoadingRenderer>& loading = renderer.GetState()->GetLoading();
    const fvt::CTargetPtr loaded = FramedTarget(SolidImg(12, 16, 0xFFFFFF));
    world.scene.m_layout = GridPage({loaded, std::make_shared<fvt::CTarget>()}, 2, 1, {12, 16}, 2);
    EXPECT_FALSE(renderer.Update(1000, POINT{}));
    EXPECT_EQ(loading->GetFrame(), 0);
    EXPECT_TRUE(renderer.Update(1250, POINT{}));
    EXPECT_EQ(loading->GetFrame(), 2);

    world.scene.m_layout = GridPage({loaded}, 1, 1, {12, 16}, 2);
    EXPECT_FALSE(renderer.Update(1500, POINT{}));
    EXPECT_EQ(loading->GetFrame(), 2);
    world.scene.m_layout = nullptr;
    EXPECT_FALSE(renderer.Update(1750, POINT{}));
}

}  // namespace
