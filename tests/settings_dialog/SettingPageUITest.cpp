#include "settings_dialog/SettingPageUI.h"

#include <gtest/gtest.h>

namespace {

TEST(WheelSenseTable, StepsFromATenthToTwoInTenths)
{
    const std::vector<int> table = fvt::MakeWheelSenseTable();
    ASSERT_EQ(table.size(), 20u);
    EXPECT_EQ(table.front(), 100);
    EXPECT_EQ(table[4], 500);
    EXPECT_EQ(table.back(), 2000);
}

TEST(WheelSenseTable, APositionIsTheFirstStepNotBelowTheSense)
{
    const std::vector<int> table = fvt::MakeWheelSenseTable();
    const struct {
        int sense;
        int position;
    } cases[] = {{50, 0}, {100, 0}, {101, 1}, {1000, 9}, {1250, 12}, {2000, 19}, {2500, 19}};
    for (const auto& c : cases)
        EXPECT_EQ(fvt::FindWheelSensePosition(table, c.sense), c.position) << c.sense;
}

}  // namespace
