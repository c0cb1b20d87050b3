/*
 * Checks how motions pair an old page layout with a new one and how CMotionLinear computes the
 * layouts in between. BuildLayouts returns the new page and leaves in m_from and m_to the two
 * layouts to move between; CreateInterpolatedLayout then combines those by m_progress, so both
 * must be set first. Most cases use pages of 12 out of 30 targets, whose cells are 212 pixels
 * square and repeat every 228 pixels.
 */
#include "RenderTestSupport.h"
#include "render/layout/LayoutEngine.h"
#include "render/motion/Motion.h"

#include <gtest/gtest.h>

namespace {

using render_test::Grid3x4;
using render_test::SizedTargets;

// The last argument asks for a forward page, so index becomes the first target shown.
fvt::CLayoutPtr PageAt(const fvt::CTargets& targets, int index)
{
    fvt::CLayoutParam param = Grid3x4();
    return param.CreateLayoutEngine()->CreatePageLayout(param, targets, index, false);
}

// Looks the cell up by target, because one target sits at different positions in different
// layouts. A target without a cell ends in at() throwing, as a negative index becomes a huge
// size_t. The reference is valid only while the layout keeps the cell.
const fvt::CFrame& CellOf(const fvt::CLayout& layout, int target)
{
    return *layout.m_cells.at(static_cast<size_t>(layout.CellIndexFromTarget(target)));
}

TEST(MotionLinear, PageStepGlidesOverTheUnionOfBothPages)
{
    const fvt::CTargets targets = SizedTargets(30);
    fvt::CMotionLinear motion;
    const fvt::CLayoutPtr next = motion.BuildLayouts(Grid3x4(), PageAt(targets, 0), 12, false, targets);
    ASSERT_TRUE(next && motion.m_from && motion.m_to);
    EXPECT_EQ(next->m_first, 12);
    EXPECT_EQ(next->m_cells.size(), 12u);
    // The old page covers targets 0 to 11 and the new one 12 to 23. Both layouts span all 24, so
    // every target has a start and an end position; m_end is exclusive.
    for (const fvt::CLayoutPtr& layout : {motion.m_from, motion.m_to}) {
        EXPECT_EQ(layout->m_indexOffset, 0);
        EXPECT_EQ(layout->m_end, 24);
        EXPECT_EQ(layout->m_cells.size(), 24u);
    }
    EXPECT_EQ(motion.GetStartIndex(), 0);
    EXPECT_EQ(motion.GetEndIndex(), 24);
    // The pages share no target, so the common range is empty: it starts and ends at 12.
    EXPECT_EQ(motion.m_commonStart, 12);
    EXPECT_EQ(motion.m_commonEnd, 12);

    // Target 12 lies in the first row below the old page and moves to the
    // new page's first slot.
    const RECT before = CellOf(*motion.m_from, 12).m_cellRect;
    const RECT after = CellOf(*motion.m_to, 12).m_cellRect;
    // Three rows down: 16 + 3 * 228 = 700.
    EXPECT_EQ(before, (RECT{52, 700, 264, 912}));
    EXPECT_EQ(after, (RECT{52, 16, 264, 228}));
    motion.m_progress = 0.5;
    const fvt::CLayoutPtr half = motion.CreateInterpolatedLayout();
    EXPECT_EQ(half->m_indexOffset, 0);
    EXPECT_EQ(half->m_end, 24);
    EXPECT_EQ(half->m_first, 12);
    EXPECT_EQ(half->m_last, 12);
    EXPECT_EQ(half->m_cells.size(), 24u);
    // Halfway between tops 700 and 16 lies 358; the left edge is the same in both layouts.
    EXPECT_EQ(CellOf(*half, 12).m_cellRect, (RECT{52, 358, 264, 570}));
    EXPECT_EQ(CellOf(*half, 12).m_target, targets[12]);

    // At the end m_to itself is returned, the same pointer and not an equal copy.
    motion.m_progress = 1.0;
    EXPECT_EQ(motion.CreateInterpolatedLayout(), motion.m_to);
}

TEST(MotionLinear, SameRangeInterpolatesTheTwoLayoutsDirectly)
{
    const fvt::CTargets targets = SizedTargets(30);
    const fvt::CLayoutPtr current = PageAt(targets, 12);
    // Another shape of the same page: narrower cells.
    const fvt::CLayoutParam narrower = render_test::CalcParam({1000, 700}, 3, 0.9);
    fvt::CMotionLinear motion;
    const fvt::CLayoutPtr next = motion.BuildLayouts(narrower, current, 12, false, targets);
    ASSERT_EQ(next->m_indexOffset, 12);
    ASSERT_EQ(next->m_end, 24);
    // Both layouts already cover targets 12 to 23, so no union is built and the two pages are used
    // as they are.
    EXPECT_EQ(motion.m_from, current);
    EXPECT_EQ(motion.m_to, next);
    EXPECT_EQ(motion.m_commonStart, 12);
    EXPECT_EQ(motion.m_commonEnd, 24);
}

TEST(MotionLinear, BackwardStepBuildsTheUnionBackward)
{
    const fvt::CTargets targets = SizedTargets(30);
    fvt::CMotionLinear motion;
    // Backward, the index is the last target of the new page.
    const fvt::CLayoutPtr next = motion.BuildLayouts(Grid3x4(), PageAt(targets, 12), 11, true, targets);
    EXPECT_EQ(next->m_indexOffset, 0);
    EXPECT_EQ(next->m_end, 12);
    EXPECT_EQ(motion.m_from->m_indexOffset, 0);
    EXPECT_EQ(motion.m_from->m_end, 24);
    EXPECT_EQ(motion.m_to->m_end, 24);
    // Target 0 comes down from above the view into the first slot.
    EXPECT_LT(CellOf(*motion.m_from, 0).m_cellRect.top, 0);
    EXPECT_EQ(CellOf(*motion.m_to, 0).m_cellRect, (RECT{52, 16, 264, 228}));
}

// Position and size are interpolated separately. In the last check the left edge goes from 0 to
// -9, giving -4, and the width from 10 to 40, giving 25, so the right edge is 21; interpolated on
// its own it would be 20. Truncating each edge alone would also make moving cells change width:
// -0.5 and 211.5 become 0 and 211.
TEST(MotionLinear, EqualSizesStayEqualAtEveryProgress)
{
    const fvt::CTargets targets = SizedTargets(30);
    fvt::CMotionLinear motion;
    motion.BuildLayouts(Grid3x4(), PageAt(targets, 0), 12, false, targets);
    for (const double t : {0.0, 0.013, 0.1, 0.333, 0.5, 0.777, 0.999}) {
        SCOPED_TRACE(t);
        motion.m_progress = t;
        const fvt::CLayoutPtr layout = motion.CreateInterpolatedLayout();
        for (const fvt::CFramePtr& cell : layout->m_cells) {
            EXPECT_EQ(cell->m_cellRect.right - cell->m_cellRect.left, 212);
            EXPECT_EQ(cell->m_cellRect.bottom - cell->m_cellRect.top, 212);
        }
    }
    // Sizes that differ are interpolated, truncated toward zero.
    EXPECT_EQ(fvt::InterpolateRect({0, 0, 10, 10}, {-9, 3, 31, 13}, 0.5), (RECT{-4, 1, 21, 11}));
}

TEST(MotionLinear, InterpolationStaysInsideBothLayoutsCells)
{
    // The list changed between the two layouts: the new one has fewer cells.
    const fvt::CTargets targets = SizedTargets(30);
    fvt::CMotionLinear motion;
    motion.m_from = PageAt(targets, 0);
    motion.m_to = PageAt(SizedTargets(5), 0);
    motion.m_progress = 0.5;
    const fvt::CLayoutPtr layout = motion.CreateInterpolatedLayout();
    // The result has as many cells as m_from, whichever layout is longer. This is an assertion
    // because index 11 is read below.
    ASSERT_EQ(layout->m_cells.size(), 12u);
    EXPECT_EQ(layout->m_cells[4]->m_cellRect, motion.m_from->m_cells[4]->m_cellRect);
    // A cell without a partner stays where it was.
    EXPECT_EQ(layout->m_cells[11]->m_cellRect, motion.m_from->m_cells[11]->m_cellRect);
    EXPECT_EQ(layout->m_cells[11]->m_target, targets[11]);

    // And the other way round: the new one has more.
    std::swap(motion.m_from, motion.m_to);
    EXPECT_EQ(motion.CreateInterpolatedLayout()->m_cells.size(), 5u);
}

TEST(MotionNone, ShowsTheNewPageAtOnce)
{
    const fvt::CTargets targets = SizedTargets(30);
    fvt::CMotionNone motion;
    EXPECT_EQ(motion.m_progress, 1.0);
    const fvt::CLayoutPtr current = PageAt(targets, 0);
    const fvt::CLayoutPtr next = motion.BuildLayouts(Grid3x4(), current, 12, false, targets);
    EXPECT_EQ(motion.m_from, current);
    EXPECT_EQ(motion.m_to, next);
    // Unlike the linear motion, the range covers the new page alone and not the union with the old
    // one.
    EXPECT_EQ(motion.GetStartIndex(), 12);
    EXPECT_EQ(motion.GetEndIndex(), 24);
}

TEST(Motion, CreateLayoutsMovesTheIndexUnderThePoint)
{
    const fvt::CTargets targets = SizedTargets(30);
    fvt::CMotionNone motion;
    // Target 17 under the second row's second slot: the page starts at 12.
    const auto point = std::make_shared<POINT>(POINT{300, 300});
    // The point falls on slot 5, counted from 0 in rows of four, so the page starts at 17 - 5 =
    // 12.
    const fvt::CLayoutPtr next = motion.CreateLayouts(Grid3x4(), PageAt(targets, 0), 17, point, targets);
    EXPECT_EQ(next->m_first, 12);
    // Without a point the index itself becomes the first target, even though 17 is no multiple of
    // the page size.
    EXPECT_EQ(motion.CreateLayouts(Grid3x4(), PageAt(targets, 0), 17, nullptr, targets)->m_first, 17);
}

}  // namespace
