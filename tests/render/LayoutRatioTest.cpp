/*
 * Checks how a list of targets is reduced to one width-to-height ratio and which number a fixed
 * ratio type gives. CalcRatio chooses between the median, the mean, the custom number passed in
 * and the fixed table, so one list goes through both the single functions and the selector.
 */
#include "RenderTestSupport.h"

#include "render/layout/LayoutParam.h"

#include <gtest/gtest.h>

namespace {

using render_test::SizedTarget;

TEST(LayoutRatioTest, MedianAndMeanOfKnownSizes)
{
    const fvt::CTargets targets = {SizedTarget(2, 1), SizedTarget(1, 2), SizedTarget(0, 0), SizedTarget(3, 2),
                                   SizedTarget(1, 1), std::make_shared<fvt::CTarget>()};
    // Targets without a size are left out, so 2, 0.5, 1.5 and 1 remain. Sorted they are 0.5, 1,
    // 1.5, 2: an even count takes the upper middle, 1.5, and the mean is 5 / 4.
    EXPECT_DOUBLE_EQ(fvt::CalcMedianRatio(targets), 1.5);
    EXPECT_DOUBLE_EQ(fvt::CalcMeanRatio(targets), 1.25);
    EXPECT_DOUBLE_EQ(fvt::CalcRatio(targets, RatioType::Median, 9.0), 1.5);
    EXPECT_DOUBLE_EQ(fvt::CalcRatio(targets, RatioType::Mean, 9.0), 1.25);
    EXPECT_DOUBLE_EQ(fvt::CalcRatio(targets, RatioType::Custom, 9.0), 9.0);
    EXPECT_DOUBLE_EQ(fvt::CalcRatio(targets, RatioType::Fixed_16x9, 9.0), 16.0 / 9.0);

    // With no usable size left, or no target, the ratio falls back to 1 instead of dividing by
    // zero.
    const fvt::CTargets unsized = {SizedTarget(0, 5), std::make_shared<fvt::CTarget>()};
    EXPECT_EQ(fvt::CalcMedianRatio(unsized), 1.0);
    EXPECT_EQ(fvt::CalcMeanRatio(unsized), 1.0);
    EXPECT_EQ(fvt::CalcMedianRatio({}), 1.0);
}

TEST(LayoutRatioTest, FixedRatios)
{
    const struct
    {
        RatioType type;
        double ratio;
    } cases[] = {
        {RatioType::Fixed_1x1, 1.0},          {RatioType::Fixed_3x2, 1.5},   {RatioType::Fixed_2x3, 2.0 / 3.0},
        {RatioType::Fixed_4x3, 4.0 / 3.0},    {RatioType::Fixed_3x4, 0.75},  {RatioType::Fixed_16x9, 16.0 / 9.0},
        {RatioType::Fixed_9x16, 0.5625},      {static_cast<RatioType>(42), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_DOUBLE_EQ(fvt::GetFixedRatio(c.type), c.ratio);
    }
}

}  // namespace
