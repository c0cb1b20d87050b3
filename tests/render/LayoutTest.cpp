/*
 * Checks a page layout as the mouse and the settings meet it: points are turned into targets and
 * parts of a cell, hover updates are passed on to tags, and layouts are compared, applied and
 * stored. The page fixture lets the grid engine lay out the cells, then places the images in them,
 * and the tests question the result. Cells share their targets with the list they were made from,
 * so a tag put on a target in the list is seen by the layout.
 */
#include "RenderTestSupport.h"

#include "render/layout/Layout.h"
#include "render/layout/LayoutEngine.h"
#include "render/tags/Widget.h"

#include <gtest/gtest.h>

namespace {

using render_test::Grid3x4;
using render_test::SizedTargets;

// Stands for the information and folder tags, which draw with Direct3D:
// only the rectangle and the hover update matter to the layout.
class CFakeTag : public fvt::CWidget, public fvt::CTargetTag
{
public:
    // The second argument is the answer OnMouseMove will give, so a test decides whether the
    // layout should have a change to report.
    explicit CFakeTag(RECT rect, bool changes = false) : m_changes(changes) { m_rect = rect; }

    void Rebuild() override {}
    bool HasTexture() const override { return false; }
    void ReleaseTexture() override {}
    bool OnMouseMove(DWORD time, POINT point) override
    {
        ++m_calls;
        m_time = time;
        m_point = point;
        return m_changes;
    }

    bool m_changes;
    int m_calls = 0;
    DWORD m_time = 0;
    POINT m_point = {};
};

// Page 12 ... 23 of 30 targets on the 3 × 4 grid; target 13's image fills
// the middle of its cell (x 280 ... 492).
struct CGridPage
{
    explicit CGridPage(bool fromRight = false) : targets(SizedTargets(30))
    {
        fvt::CLayoutParam param = Grid3x4(fromRight);
        // With false as the last argument, index 12 is the page's first target; with true, the
        // index given is the page's last, as in EmptySlotHitsNothing.
        layout = fvt::CGridLayoutEngine().CreatePageLayout(param, targets, 12, false);
        // Telling the image from its frame and cell needs the image rectangles, so they are placed
        // here. Tests that ask for no more than a target index do without this step.
        fvt::CLayoutParam::PlaceImages(*layout);
    }

    fvt::CTargets targets;
    fvt::CLayoutPtr layout;
};

TEST(LayoutTest, IndexConversionsFollowTheRangeStart)
{
    fvt::CLayout layout;
    layout.m_cols = 4;
    // Cell 0 stands for target 8, so target 10 is cell 2 and back. A negative index on either side
    // gives -1: cell -3 must not become target 5. IndexFromCell takes the column before the row: 8
    // + 2 * 4 + 3 = 19.
    layout.m_indexOffset = 8;
    EXPECT_EQ(layout.CellIndexFromTarget(10), 2);
    EXPECT_EQ(layout.CellIndexFromTarget(-1), -1);
    EXPECT_EQ(layout.TargetIndexFromCell(2), 10);
    EXPECT_EQ(layout.TargetIndexFromCell(-3), -1);
    EXPECT_EQ(layout.IndexFromCell(8, 3, 2), 19);
    // A range starting before the first target has no cells for the negative part, so the offset
    // counts as 0 and cell 4 is target 4, not -2.
    layout.m_indexOffset = -6;
    EXPECT_EQ(layout.CellIndexFromTarget(4), 4);
    EXPECT_EQ(layout.TargetIndexFromCell(4), 4);
}

TEST(LayoutTest, HitTestFindsTargetAndPart)
{
    const CGridPage page;
    const struct
    {
        POINT point;
        int index;
        int part;
    } cases[] = {
        {{300, 100}, 13, fvt::HIT_IMAGE},
        // The images are 4:3 in square cells: the band above the image.
        {{300, 20}, 13, fvt::HIT_CELL},
        {{276, 100}, 13, fvt::HIT_FRAME},
        // The margin beside a cell belongs to the nearest cell.
        {{271, 100}, 12, fvt::HIT_NONE},
        {{10, 10}, 12, fvt::HIT_NONE},
        {{900, 600}, 23, fvt::HIT_IMAGE},
        {{5000, 5000}, 23, fvt::HIT_NONE},
    };
    // The index is asked for with and without the part, since the part is optional and must not
    // change which target is found.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point);
        int part = -1;
        EXPECT_EQ(page.layout->HitTest(c.point, &part), c.index);
        EXPECT_EQ(part, c.part);
        EXPECT_EQ(page.layout->HitTest(c.point), c.index);
    }
}

TEST(LayoutTest, HitTestFromTheRightMirrorsColumns)
{
    // Laid out from the right, the page's first target is in the rightmost column and its last at
    // the bottom left.
    const CGridPage page(true);
    int part = -1;
    EXPECT_EQ(page.layout->HitTest({800, 100}, &part), 12);
    EXPECT_EQ(part, fvt::HIT_IMAGE);
    EXPECT_EQ(page.layout->HitTest({100, 600}, &part), 23);
}

TEST(LayoutTest, EmptySlotHitsNothing)
{
    // Targets 0 ... 5 fill the last six slots of a page ending at 5.
    const fvt::CTargets targets = SizedTargets(30);
    fvt::CLayoutParam param = Grid3x4();
    // The page has 12 slots but only six targets up to 5, so slots 0 ... 5 are empty. The point
    // (100, 100) is in slot 0, and (600, 300), in column 2 of row 1, is slot 6 and so target 0.
    const fvt::CLayoutPtr layout = fvt::CGridLayoutEngine().CreatePageLayout(param, targets, 5, true);
    int part = -1;
    EXPECT_EQ(layout->HitTest({100, 100}, &part), -1);
    EXPECT_EQ(part, fvt::HIT_NONE);
    EXPECT_EQ(layout->HitTest({600, 300}), 0);

    // The last target of a short list, and the space after it.
    const fvt::CTargets few = SizedTargets(2);
    const fvt::CLayoutPtr shortPage = fvt::CGridLayoutEngine().CreatePageLayout(param, few, 0, false);
    EXPECT_EQ(shortPage->HitTest({300, 100}), 1);
    EXPECT_EQ(shortPage->HitTest({600, 100}), -1);
    fvt::CFramePtr cell;
    // A slot past the end of the list gives -1 and leaves the cell pointer empty, so callers have
    // to check the index or the pointer before using the cell.
    EXPECT_EQ(shortPage->GetCellAt(2, 0, &cell), -1);
    EXPECT_FALSE(cell);
    EXPECT_EQ(shortPage->GetCellAt(1, 0, &cell), 1);
    EXPECT_EQ(cell, shortPage->GetCellItem(1, 0));
}

TEST(LayoutTest, TagsWinOverTheImageFolderTagFirst)
{
    const CGridPage page;
    fvt::CTarget& target = *page.targets[13];
    // The two tags overlap from y 150 to 170. The point at 160 lies in both and shows the order of
    // the checks, the one at 200 lies in the information tag alone, and the one at 60 in neither.
    target.InfoTagSlot() = std::make_shared<CFakeTag>(RECT{280, 150, 492, 228});
    target.FolderTagSlot() = std::make_shared<CFakeTag>(RECT{280, 100, 492, 170});
    const struct
    {
        POINT point;
        int part;
    } cases[] = {
        {{300, 120}, fvt::HIT_FOLDER_TAG},
        {{300, 160}, fvt::HIT_FOLDER_TAG},
        {{300, 200}, fvt::HIT_INFO_TAG},
        {{300, 60}, fvt::HIT_IMAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point);
        int part = -1;
        EXPECT_EQ(page.layout->HitTest(c.point, &part), 13);
        EXPECT_EQ(part, c.part);
    }
}

TEST(LayoutTest, RowsLayoutStartingBeforeZeroFindsItsSlots)
{
    // Two rows above page 4 reach back to -4: the cells stand for 0 ... 15,
    // the page's first slot for target 4.
    const fvt::CTargets targets = SizedTargets(30);
    // The range starts at 4 - 2 * 4 = -4, and m_first still names the page's first target.
    // GetCellAt counts rows from the page, not from the range, so column 0 of row 0 is target 4.
    const fvt::CLayoutPtr layout = fvt::CGridLayoutEngine().CreateRowsLayout(Grid3x4(), targets, 4, -2, 0);
    ASSERT_EQ(layout->m_indexOffset, -4);
    ASSERT_EQ(layout->m_first, 4);
    fvt::CFramePtr cell;
    EXPECT_EQ(layout->GetCellAt(0, 0, &cell), 4);
    EXPECT_EQ(cell->m_target, targets[4]);
    EXPECT_EQ(layout->HitTest({100, 100}), 4);
}

TEST(LayoutTest, UpdateWidgetsReachesEveryTag)
{
    const CGridPage page;
    // The quiet tag comes first, the changing one in between and another quiet one last: the
    // result must be true if one tag changed, yet the update may not stop there, or later tags
    // would miss the mouse position.
    auto quiet = std::make_shared<CFakeTag>(RECT{}, false);
    auto changing = std::make_shared<CFakeTag>(RECT{}, true);
    auto last = std::make_shared<CFakeTag>(RECT{}, false);
    page.targets[12]->InfoTagSlot() = quiet;
    page.targets[13]->FolderTagSlot() = changing;
    page.targets[23]->InfoTagSlot() = last;
    // A tag outside the page is left alone.
    auto outside = std::make_shared<CFakeTag>(RECT{}, true);
    page.targets[3]->InfoTagSlot() = outside;

    EXPECT_TRUE(page.layout->UpdateWidgets(1234, {5, 6}));
    for (const auto& tag : {quiet, changing, last}) {
        EXPECT_EQ(tag->m_calls, 1);
        EXPECT_EQ(tag->m_time, 1234u);
        EXPECT_EQ(tag->m_point, (POINT{5, 6}));
    }
    EXPECT_EQ(outside->m_calls, 0);

    // Without the changing tag only quiet ones remain, so the result is false although they are
    // still called.
    page.targets[13]->FolderTagSlot().reset();
    EXPECT_FALSE(page.layout->UpdateWidgets(1250, {5, 6}));
}

TEST(LayoutTest, ComparisonsOfRangeCellSizeAndImages)
{
    const CGridPage a;
    const CGridPage b;
    EXPECT_TRUE(a.layout->IsSameRange(*b.layout));
    EXPECT_TRUE(a.layout->IsSameCellSize(*b.layout));
    EXPECT_TRUE(a.layout->EqualCellRects(*b.layout));

    // One image edge moved by a pixel is enough to make the rectangles differ, even with the cell
    // sizes and the range unchanged.
    b.layout->m_cells[3]->m_imageRect.left += 1;
    EXPECT_FALSE(a.layout->EqualCellRects(*b.layout));
    b.layout->m_cells.pop_back();
    EXPECT_FALSE(a.layout->EqualCellRects(*b.layout));
    b.layout->m_end -= 1;
    EXPECT_FALSE(a.layout->IsSameRange(*b.layout));
    b.layout->m_cellSize.cy += 1;
    EXPECT_FALSE(a.layout->IsSameCellSize(*b.layout));
}

TEST(LayoutTest, LayoutSettingRoundTrip)
{
    fvt::CLayoutSetting setting;
    setting.Ratio = 1.5;
    setting.Rows = 1;
    setting.IsOpen = true;
    setting.FromRight = true;
    setting.RateType = RateType::CUSTOM;
    setting.Rate = 2.0;
    setting.ImagePos = {0.25, 0.75};

    fvt::CLayout applied;
    // The anchor is set beforehand so that the check below proves ApplyToLayout clears it: a
    // leftover anchor must not compete with the image position just applied.
    fvt::CreateImagePosAnchor(applied, {0, 0, 10, 10}, 0, 0);
    setting.ApplyToLayout(applied);
    EXPECT_EQ(applied.m_ratio, 1.5);
    EXPECT_EQ(applied.m_rows, 1);
    EXPECT_TRUE(applied.m_isOpen);
    EXPECT_TRUE(applied.m_fromRight);
    EXPECT_EQ(applied.m_rateType, RateType::CUSTOM);
    EXPECT_EQ(applied.m_rate, 2.0);
    EXPECT_EQ(applied.m_imagePos, setting.ImagePos);
    EXPECT_FALSE(applied.m_anchor);

    // The single zoomed cell: a 1000 × 1000 image at rate 2 held at
    // (0.25, 0.75) by the centre of the 1000 × 700 view.
    fvt::CLayoutRequest request = applied.GetRequest();
    request.viewSize = {1000, 700};
    fvt::CLayoutParam param;
    param.Calc(setting, request);
    const fvt::CTargets targets = {render_test::SizedTarget(1000, 1000)};
    const fvt::CLayoutPtr layout = param.CreateLayoutEngine()->CreatePageLayout(param, targets, 0, false);
    fvt::CLayoutParam::PlaceImages(*layout);
    ASSERT_EQ(layout->GetCellCount(), 1u);
    // At rate 2 the image is 2000 × 2000. The point (0.25, 0.75) of it, 500 across and 1500 down,
    // is put on the view's centre (500, 350), so the left edge is 500 - 500 = 0 and the top 350 -
    // 1500 = -1150.
    EXPECT_EQ(layout->m_cells[0]->m_imageRect, (RECT{0, -1150, 2000, 850}));

    fvt::CLayoutSetting stored;
    stored.StoreFromLayout(*layout, true);
    EXPECT_EQ(stored.Ratio, 1.5);
    EXPECT_EQ(stored.Rows, 1);
    EXPECT_TRUE(stored.IsOpen);
    EXPECT_TRUE(stored.FromRight);
    EXPECT_EQ(stored.RateType, RateType::CUSTOM);
    EXPECT_EQ(stored.Rate, 2.0);
    EXPECT_EQ(stored.ImagePos, (fvt::CImagePos{0.25, 0.75}));
}

}  // namespace
