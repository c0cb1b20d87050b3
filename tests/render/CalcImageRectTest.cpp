/*
 * Checks the arithmetic that places an image in its cell, by comparing rectangles and rates as
 * numbers without drawing. CCells builds a layout, a calculator's PlaceAll writes m_imageRect into
 * its cells, and the test reads the result back. The rate travels both ways through the layout:
 * the custom calculator scales by it, while fit and full write the rate they arrived at. Anchor,
 * image position and alignment are inputs too, so tests set them before PlaceAll. The last tests
 * cover one axis by itself and the scroll range built from it.
 */
#include "RenderTestSupport.h"

#include "render/layout/CalcImageRect.h"
#include "render/layout/Layout.h"

#include <gtest/gtest.h>

namespace {

using render_test::SizedTarget;

// A layout of one cell per image, each at the given rectangle.
struct CCells
{
    CCells(double rate, SIZE cellSize, std::vector<std::pair<RECT, SIZE>> cells)
    {
        layout.m_rate = rate;
        layout.m_cellSize = cellSize;
        for (const auto& [rect, image] : cells) {
            auto cell = std::make_shared<fvt::CFrame>();
            cell->m_cellRect = rect;
            // A negative width leaves m_target null, a cell with no target. A width of 0 still
            // makes a target, so the two kinds of unknown size can be tested apart.
            if (image.cx >= 0)
                cell->m_target = SizedTarget(image.cx, image.cy);
            layout.m_cells.push_back(cell);
        }
    }

    const RECT& ImageRect(size_t i) const { return layout.m_cells[i]->m_imageRect; }

    fvt::CLayout layout;
};

TEST(CalcImageRectTest, FitKeepsTheImageInsideItsCell)
{
    const struct
    {
        const char* name;
        SIZE image;
        // The cases fix the meaning: 0 is left, 1 right, 2 centred, and another value such as 7
        // acts as left. A 1000 x 1000 image becomes 200 x 200 in the 300 x 200 cell, so 100 pixels
        // are spare and its left edge lies at 100, 200 or 150.
        int align;
        // For the 600 x 100 image the width decides: 300 x 50, with 150 spare rows halved, so the
        // top is 50 + 75 = 125. The strip would be 0.03 pixels high and is held at 1.
        RECT expected;
    } cases[] = {
        // 1.5 against 1.515: more than the tolerance apart, but the height
        // is within the snap of the cell's.
        {"snapped to the box", {1000, 660}, 2, {100, 50, 400, 250}},
        {"square, centred", {1000, 1000}, 2, {150, 50, 350, 250}},
        {"square, left", {1000, 1000}, 0, {100, 50, 300, 250}},
        {"square, right", {1000, 1000}, 1, {200, 50, 400, 250}},
        {"other alignment", {1000, 1000}, 7, {100, 50, 300, 250}},
        {"wide, centred vertically", {600, 100}, 2, {100, 125, 400, 175}},
        // 1.504 against 1.5: within the tolerance, so the box itself.
        {"ratio within the tolerance", {1504, 1000}, 2, {100, 50, 400, 250}},
        {"a thin strip keeps one pixel", {10000, 1}, 2, {100, 149, 400, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A rate of 0 must still be 0 after placing; a fit writes its rate back when the layout
        // came with one, as ZoomedFitWritesTheRateOfTheLastCell shows.
        CCells cells(0, {300, 200}, {{{100, 50, 400, 250}, c.image}});
        cells.layout.m_cells[0]->m_align = c.align;
        fvt::CCalcImageRectFit().PlaceAll(cells.layout);
        EXPECT_EQ(cells.ImageRect(0), c.expected);
        EXPECT_EQ(cells.layout.m_rate, 0.0);
    }
}

TEST(CalcImageRectTest, CellsWithoutAKnownSizeAreSkipped)
{
    // The first cell has no target, the second a target of width 0 and height 50. Neither gives a
    // usable scale, so their rectangles must stay all zero with all three calculators.
    CCells cells(0, {300, 200}, {{{0, 0, 300, 200}, {-1, -1}}, {{0, 0, 300, 200}, {0, 50}}});
    for (const auto& calc : std::initializer_list<std::shared_ptr<fvt::CCalcImageRect>>{
             std::make_shared<fvt::CCalcImageRectFit>(), std::make_shared<fvt::CCalcImageRectFull>(),
             std::make_shared<fvt::CCalcImageRectCustom>()}) {
        calc->PlaceAll(cells.layout);
        EXPECT_EQ(cells.ImageRect(0), (RECT{}));
        EXPECT_EQ(cells.ImageRect(1), (RECT{}));
    }
}

TEST(CalcImageRectTest, ZoomedFitWritesTheRateOfTheLastCell)
{
    // The first cell scales by 400 / 800 = 0.5, the second by its height, 300 / 400 = 0.75. Both
    // write the one m_rate, so the later cell wins.
    CCells cells(1.0, {400, 300}, {{{0, 0, 400, 300}, {800, 600}}, {{0, 300, 400, 600}, {200, 400}}});
    fvt::CCalcImageRectFit().PlaceAll(cells.layout);
    EXPECT_DOUBLE_EQ(cells.layout.m_rate, 0.75);
    // With the second cell gone the first is also the last, and its 0.5 must replace the 0.75 left
    // by the previous call.
    cells.layout.m_cells.pop_back();
    fvt::CCalcImageRectFit().PlaceAll(cells.layout);
    EXPECT_DOUBLE_EQ(cells.layout.m_rate, 0.5);
}

TEST(CalcImageRectTest, FullCoversTheCell)
{
    // An overhang of one pixel gives exactly the cell.
    CCells exact(1.0, {400, 300}, {{{10, 20, 410, 320}, {800, 602}}});
    fvt::CCalcImageRectFull().PlaceAll(exact.layout);
    EXPECT_EQ(exact.ImageRect(0), (RECT{10, 20, 410, 320}));
    // The width's rate of 0.5 would make the image 301 high. The rate reported is the height's,
    // about 0.4983, which matches the 300 rows really shown.
    EXPECT_DOUBLE_EQ(exact.layout.m_rate, 300.0 / 602);

    // A square image overhangs above and below, centred on the cell.
    CCells square(1.0, {400, 300}, {{{0, 0, 400, 300}, {100, 100}}});
    fvt::CCalcImageRectFull().PlaceAll(square.layout);
    EXPECT_EQ(square.ImageRect(0), (RECT{0, -50, 400, 350}));
    EXPECT_DOUBLE_EQ(square.layout.m_rate, 4.0);
}

TEST(CalcImageRectTest, FullComputesLargeImagesWithoutOverflow)
{
    // cw × ih is 2.4e9 here: beyond 32 bits.
    CCells cells(1.0, {40000, 30000}, {{{0, 0, 40000, 30000}, {60000, 60000}}});
    fvt::CCalcImageRectFull().PlaceAll(cells.layout);
    EXPECT_EQ(cells.ImageRect(0), (RECT{0, -5000, 40000, 35000}));
    EXPECT_DOUBLE_EQ(cells.layout.m_rate, 40000.0 / 60000);

    CCells strip(1.0, {400, 300}, {{{0, 0, 400, 300}, {60000, 1}}});
    fvt::CCalcImageRectFull().PlaceAll(strip.layout);
    // One row is stretched to 300, so the width becomes 60000 × 300 = 18000000, and half of the
    // overhang goes to the left: (400 - 18000000) / 2 = -8999800.
    EXPECT_EQ(strip.ImageRect(0), (RECT{-8999800, 0, 9000200, 300}));
}

TEST(CalcImageRectTest, CustomScalesByTheRate)
{
    CCells cells(2.0, {1000, 800}, {{{0, 0, 1000, 800}, {100, 100}}});
    fvt::CCalcImageRectCustom().PlaceAll(cells.layout);
    EXPECT_EQ(cells.ImageRect(0), (RECT{400, 300, 600, 500}));
    EXPECT_EQ(cells.layout.m_rate, 2.0);

    // Halves round up: 102 × 0.25 = 25.5 gives 26, 98 × 0.25 = 24.5 gives 25.
    CCells odd(0.25, {1000, 800}, {{{0, 0, 1000, 800}, {102, 98}}});
    fvt::CCalcImageRectCustom().PlaceAll(odd.layout);
    // The image is 26 x 25. The spare height of 775 is odd, so its half is cut to 387 and the
    // extra row falls below the image.
    EXPECT_EQ(odd.ImageRect(0), (RECT{487, 387, 513, 412}));
}

TEST(CalcImageRectTest, AnchorHoldsTheImageButNeverOpensAGap)
{
    const struct
    {
        const char* name;
        POINT anchor;
        // The point of the image, as a fraction of its size, that is held at the anchor. In "held"
        // the image is 2000 wide, so its left edge is 300 - 0.25 × 2000 = -200. For "far right"
        // the same sum gives 4000, which is pulled back to 0 so that no gap opens.
        fvt::CImagePos pos;
        RECT expected;
    } cases[] = {
        {"far right", {5000, 400}, {0.5, 0.5}, {0, -600, 2000, 1400}},
        {"far left", {-5000, 400}, {0.5, 0.5}, {-1000, -600, 1000, 1400}},
        {"held", {300, 200}, {0.25, 0.25}, {-200, -300, 1800, 1700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCells cells(2.0, {1000, 800}, {{{0, 0, 1000, 800}, {1000, 1000}}});
        cells.layout.m_anchor = std::make_shared<POINT>(c.anchor);
        cells.layout.m_imagePos = c.pos;
        fvt::CCalcImageRectCustom().PlaceAll(cells.layout);
        EXPECT_EQ(cells.ImageRect(0), c.expected);
    }
}

TEST(CalcImageRectTest, AxisPlacementAndScrollRange)
{
    const struct
    {
        const char* name;
        // In order: image size, cell start, cell size, held fraction and anchor. An image that
        // fits is centred and ignores the anchor: 100 + (1000 - 600) / 2 = 300.
        fvt::CAxisPlacement axis;
        int start;
        // The correction closes a gap, and the two limits are the travel left from the corrected
        // start. With an anchor of 5000 the raw start is 4000, so the correction is -4000, and
        // from 0 the image can move by -1000 to 0.
        fvt::CAxisScroll scroll;
    } cases[] = {
        {"fits: centred", {600, 100, 1000, 0.5, 5000}, 300, {0, 0, 0}},
        {"gap before the cell", {2000, 0, 1000, 0.5, 5000}, 0, {-4000, -1000, 0}},
        {"gap after the cell", {2000, 0, 1000, 0.5, -5000}, -1000, {5000, 0, 1000}},
        {"covers", {2000, 0, 1000, 0.5, 500}, -500, {0, -500, 500}},
        {"truncated toward zero", {3, 0, 1, 0.5, 0}, -1, {0, -1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fvt::PlaceOnAxis(c.axis), c.start);
        const fvt::CAxisScroll scroll = fvt::ScrollRangeOnAxis(c.axis);
        EXPECT_EQ(scroll.correction, c.scroll.correction);
        EXPECT_EQ(scroll.minimum, c.scroll.minimum);
        EXPECT_EQ(scroll.maximum, c.scroll.maximum);
    }
}

TEST(CalcImageRectTest, ScrollRangeOfTheFirstCell)
{
    CCells cells(2.0, {1000, 800}, {{{0, 0, 1000, 800}, {1000, 1000}}});
    cells.layout.m_anchor = std::make_shared<POINT>(POINT{5000, 400});
    // The outputs start at a value no case expects, so one that was not written shows up.
    POINT correction = {9, 9};
    POINT minimum = {9, 9};
    POINT maximum = {9, 9};
    fvt::CCalcImageRectCustom().GetScrollRange(correction, minimum, maximum, cells.layout);
    EXPECT_EQ(correction, (POINT{-4000, 0}));
    // The image is 2000 x 2000 here. Across, it sits at 0 after the correction and can go 1000
    // left; down, it starts at -600 within -1200 to 0, which leaves 600 either way.
    EXPECT_EQ(minimum, (POINT{-1000, -600}));
    EXPECT_EQ(maximum, (POINT{0, 600}));

    // FULL: 1000 × 1000, as wide as the cell.
    fvt::CCalcImageRectFull().GetScrollRange(correction, minimum, maximum, cells.layout);
    EXPECT_EQ(correction, (POINT{0, 0}));
    EXPECT_EQ(minimum, (POINT{0, -100}));
    EXPECT_EQ(maximum, (POINT{0, 100}));

    // A fitted image lies within its cell and has nowhere to scroll; this must overwrite the -100
    // left by the call before.
    fvt::CCalcImageRectFit().GetScrollRange(correction, minimum, maximum, cells.layout);
    EXPECT_EQ(minimum, (POINT{0, 0}));

    // No cells: nothing can move.
    minimum = {9, 9};
    fvt::CCalcImageRectCustom().GetScrollRange(correction, minimum, maximum, fvt::CLayout());
    EXPECT_EQ(correction, (POINT{0, 0}));
    EXPECT_EQ(minimum, (POINT{0, 0}));
    EXPECT_EQ(maximum, (POINT{0, 0}));
}

}  // namespace
