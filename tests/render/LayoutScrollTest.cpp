#include "RenderTestSupport.h"

#include "render/layout/Layout.h"

#include <gtest/gtest.h>

namespace {

fvt::CLayout PageAt(int first, int rows, int cols, bool spread = false)
{
    fvt::CLayout layout;
    layout.m_first = first;
    layout.m_rows = rows;
    layout.m_cols = cols;
    layout.m_isOpen = spread;
    return layout;
}

TEST(LayoutScrollTest, RowsAreCountedFromAShiftedOrigin)
{
    // Ten targets, page from 5 on 2 rows of 4: the first row of the range
    // starts at -3, so 5 begins row 2.
    const fvt::CLayout layout = PageAt(5, 2, 4);
    const fvt::CScrollRange range = layout.CalcScrollRange(4, 10);
    EXPECT_EQ(range.position, 2);
    EXPECT_EQ(range.maximum, 3);
    EXPECT_EQ(range.page, 2);
    EXPECT_EQ(layout.RowToIndex(0, 4), -3);
    EXPECT_EQ(layout.RowToIndex(2, 4), 5);

    SCROLLINFO info = {};
    EXPECT_EQ(layout.GetScrollInfo(info, 10), 2);
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 3);
    EXPECT_EQ(info.nPage, 2u);
    EXPECT_EQ(info.nPos, 2);
    EXPECT_EQ(info.nTrackPos, 2);

    // Pages of 8: origin -3 again, page 1 of 0 ... 1.
    int minimum = -1;
    int maximum = -1;
    EXPECT_EQ(layout.GetPageScroll(minimum, maximum, 10), 1);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 1);
}

TEST(LayoutScrollTest, PageShrinksToTheRowsLeft)
{
    const fvt::CScrollRange range = PageAt(8, 3, 4).CalcScrollRange(4, 10);
    EXPECT_EQ(range.position, 2);
    EXPECT_EQ(range.maximum, 2);
    EXPECT_EQ(range.page, 1);
    // A page before the first target starts the range at itself.
    const fvt::CScrollRange before = PageAt(-6, 3, 4).CalcScrollRange(4, 10);
    EXPECT_EQ(before.position, 0);
    EXPECT_EQ(before.maximum, 3);
}

TEST(LayoutScrollTest, SpreadModeCountsTargets)
{
    // Six targets; the spread {4, 5} ends the list and is the last position.
    const fvt::CScrollRange atEnd = PageAt(4, 1, 2, true).CalcScrollRange(2, 6);
    EXPECT_EQ(atEnd.position, 4);
    EXPECT_EQ(atEnd.maximum, 4);
    EXPECT_EQ(atEnd.page, 1);
    const fvt::CScrollRange inside = PageAt(2, 1, 2, true).CalcScrollRange(2, 6);
    EXPECT_EQ(inside.position, 2);
    EXPECT_EQ(inside.maximum, 5);
    EXPECT_EQ(PageAt(3, 1, 2, true).RowToIndex(3, 2), 3);
}

TEST(LayoutScrollTest, StepZeroIsOneEmptyUnit)
{
    const fvt::CLayout layout = PageAt(5, 2, 0);
    const fvt::CScrollRange range = layout.CalcScrollRange(0, 10);
    EXPECT_EQ(range.maximum, 0);
    EXPECT_EQ(range.page, 1);
    EXPECT_EQ(range.position, 0);
    EXPECT_EQ(layout.RowToIndex(4, 0), 5);
}

}  // namespace
