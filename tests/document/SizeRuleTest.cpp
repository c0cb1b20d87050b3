/*
 * Checks the size arithmetic of the layout code with tables of inputs and expected results.
 * FitSize is tested alone, then FitWithinBox, which adds a rate, and then ResizeRule::Apply, which
 * picks a way of resizing by its RateType. Each loop names its row in a trace and hands the result
 * to ExpectSize, so a failure inside that helper can still be tied to its row. The last tests
 * cover how a rule is filled from CLayoutValues and how the view width is divided into cells.
 */
#include "document/LayoutValues.h"
#include "document/SizeRule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SizeCase
{
    SIZE box;
    SIZE image;
    SIZE expected;
};

std::string Text(SIZE s)
{
    return std::to_string(s.cx) + "x" + std::to_string(s.cy);
}

// Width and height are checked separately and without stopping, so a row that is wrong in both
// reports both. Each message prints the whole sizes, since one wrong number says little without
// the other.
void ExpectSize(SIZE expected, SIZE actual)
{
    EXPECT_EQ(expected.cx, actual.cx) << "expected " << Text(expected) << ", got " << Text(actual);
    EXPECT_EQ(expected.cy, actual.cy) << "expected " << Text(expected) << ", got " << Text(actual);
}

TEST(FitSizeTest, Table)
{
    // Rows with a round-off rule come in pairs around the limit. In a 400x300 box, 1000x740 gives
    // a height of 400 x 740 / 1000 = 296, which becomes 300, while 1000x700 gives 280, which
    // stays.
    const SizeCase cases[] = {
        {{320, 320}, {1000, 500}, {320, 160}},  // box taller: 500 x 320 / 1000
        {{320, 320}, {500, 1000}, {160, 320}},  // box wider
        {{400, 300}, {800, 601}, {400, 300}},   // ratios within 0.01: the box
        {{400, 300}, {1000, 740}, {400, 300}},  // 296: 4 short of the box, snapped
        {{400, 300}, {1000, 700}, {400, 280}},
        {{600, 400}, {1440, 1000}, {576, 400}},
        {{1000, 100}, {997, 100}, {1000, 100}},  // 997: 3 short of the box, snapped
        {{0, 300}, {100, 100}, {0, 300}},       // empty box: the box
        {{300, 0}, {100, 100}, {300, 0}},
        {{10, 10}, {100000, 1}, {10, 1}},       // height 0 becomes 1
        {{320, 240}, {0, 0}, {320, 240}},       // unknown size: no ratio to keep
        {{320, 240}, {640, 0}, {320, 240}},
        {{320, 240}, {0, 480}, {320, 240}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << Text(c.box) << ", image " << Text(c.image));
        ExpectSize(c.expected, FitSize(c.box, c.image));
    }
}

struct RateCase
{
    // In this table 0 shrinks an image that is too large for the box. A rate above 0 scales the
    // image and ignores the box, and 2 acts like 1.
    double rate;
    SIZE box;
    SIZE image;
    SIZE expected;
};

TEST(FitWithinBoxTest, Table)
{
    // Rate 0.5 turns 101x51 into 50.5 by 25.5, hence 51x26, although the box is only 10x10.
    const RateCase cases[] = {
        {0, {320, 320}, {100, 50}, {100, 50}},     // fits: never enlarged
        {0, {320, 320}, {1000, 500}, {320, 160}},  // too wide: fitted
        {0, {320, 320}, {300, 400}, {240, 320}},   // too high: fitted
        {0, {320, 320}, {0, 0}, {320, 320}},       // unknown size: the box
        {-1, {320, 320}, {0, 0}, {320, 320}},
        {0.5, {10, 10}, {101, 51}, {51, 26}},      // scaled, rounded half up
        {1, {10, 10}, {101, 51}, {101, 51}},
        {2, {10, 10}, {101, 51}, {101, 51}},       // above 1: the image itself
        {0.5, {10, 10}, {0, 0}, {0, 0}},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", box " << Text(c.box) << ", image " << Text(c.image));
        ExpectSize(c.expected, FitWithinBox(c.rate, c.box, c.image));
    }
}

struct ResizeCase
{
    RateType type;
    double rate;
    SIZE box;
    SIZE image;
    // Keeps a 200x100 image at its own size in a 400x300 box, where it would otherwise grow to
    // 400x200. Shrinking is not affected.
    bool noUpscale;
    SIZE expected;
};

TEST(ResizeRuleTest, ApplyTable)
{
    // FULL takes the larger of the two scales: 1600x800 in 400x300 is set by the height and
    // becomes 600x300. 801x600 gives a width of 400.5, an overhang under 2 pixels, so the box is
    // returned. In the overflow row the product is 60000 x 60000 = 3600000000, divided by 50000 to
    // give 72000.
    const ResizeCase cases[] = {
        // FIT: FitSize, enlarging unless forbidden.
        {RateType::FIT, 0, {400, 300}, {200, 100}, false, {400, 200}},
        {RateType::FIT, 0, {400, 300}, {200, 100}, true, {200, 100}},
        {RateType::FIT, 0, {400, 300}, {800, 400}, true, {400, 200}},
        {RateType::FIT, 0, {400, 300}, {0, 0}, false, {400, 300}},
        {RateType::FIT, 0, {400, 300}, {0, 0}, true, {0, 0}},
        {static_cast<RateType>(7), 0, {400, 300}, {800, 400}, false, {400, 200}},  // unknown type acts as FIT
        // FULL: covers the box; an overhang below 2 pixels gives the box.
        {RateType::FULL, 0, {400, 300}, {800, 601}, false, {400, 300}},
        {RateType::FULL, 0, {400, 300}, {800, 800}, false, {400, 400}},
        {RateType::FULL, 0, {400, 300}, {1600, 800}, false, {600, 300}},
        {RateType::FULL, 0, {400, 300}, {801, 600}, false, {400, 300}},
        {RateType::FULL, 0, {400, 300}, {0, 0}, false, {0, 0}},
        {RateType::FULL, 0, {400, 300}, {0, 600}, false, {0, 0}},
        {RateType::FULL, 0, {400, 300}, {200, 200}, true, {200, 200}},
        // Products above 2^31 must not overflow.
        {RateType::FULL, 0, {60000, 100}, {50000, 60000}, false, {60000, 72000}},
        // CUSTOM: FitWithinBox with the rate.
        {RateType::CUSTOM, 0.5, {400, 300}, {101, 51}, false, {51, 26}},
        {RateType::CUSTOM, 2, {400, 300}, {101, 51}, false, {101, 51}},
        {RateType::CUSTOM, 0, {400, 300}, {800, 400}, false, {400, 200}},
        {RateType::CUSTOM, 0, {400, 300}, {0, 0}, true, {0, 0}},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << ", rate " << c.rate << ", box "
                                        << Text(c.box) << ", image " << Text(c.image) << ", noUpscale " << c.noUpscale);
        // A new rule for each row keeps values of an earlier row from leaking into the next.
        ResizeRule rule;
        rule.m_rateType = c.type;
        rule.m_rate = c.rate;
        rule.m_box = c.box;
        ExpectSize(c.expected, rule.Apply(c.image, c.noUpscale));
    }
}

TEST(ResizeRuleTest, NewRuleIsAllZeroAndFromLayoutTakesTheCellBox)
{
    // Nothing is assigned before the checks, so the type itself must give its fields these
    // starting values.
    const ResizeRule empty;
    EXPECT_EQ(RateType::FIT, empty.m_rateType);
    EXPECT_EQ(0, empty.m_rate);
    ExpectSize({0, 0}, empty.m_box);
    ExpectSize({0, 0}, empty.m_thumbnailBox);

    fvt::CLayoutValues layout;
    layout.m_rateType = RateType::CUSTOM;
    layout.m_rate = 1.5;
    layout.m_cellSize = {200, 150};
    const ResizeRule rule = ResizeRule::FromLayout(layout);
    EXPECT_EQ(RateType::CUSTOM, rule.m_rateType);
    EXPECT_EQ(1.5, rule.m_rate);
    ExpectSize({200, 150}, rule.m_box);
    ExpectSize({0, 0}, rule.m_thumbnailBox);
}

TEST(LayoutValuesTest, CellWidthSharesTheViewLessMarginsAndGaps)
{
    fvt::CLayoutValues layout;
    layout.m_viewWidth = 1000;
    layout.m_marginLeft = 16;
    layout.m_marginRight = 24;
    layout.m_gap = 10;
    // One cell gets 1000 - 16 - 24 = 960. Two cells lose one gap between them: (960 - 10) / 2 =
    // 475.
    EXPECT_EQ(960, layout.CalcCellWidth(1));
    EXPECT_EQ(475, layout.CalcCellWidth(2));
    EXPECT_EQ(960, layout.CalcCellWidth(0));  // no division by 0: one cell
}

}  // namespace
