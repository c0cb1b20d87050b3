/*
 * Pins the rotation of tips: Next hands out the current index and then advances it, going from the
 * last back to 0, while Get yields the selector for as long as it lives.
 */
#include "app/TipSelector.h"

#include <gtest/gtest.h>

TEST(CTipSelector, StartsAmongTheTipsAndWrapsFromTheLastToTheFirst)
{
    {
        CTipSelector tips(8);
        EXPECT_EQ(CTipSelector::Get(), &tips);
        EXPECT_GE(tips.Current(), 0);
        EXPECT_LE(tips.Current(), 7);

        tips.SetCurrent(6);
        EXPECT_EQ(tips.Next(), 6);
        EXPECT_EQ(tips.Next(), 7);
        EXPECT_EQ(tips.Next(), 0);
        EXPECT_EQ(tips.Current(), 1);
    }
    EXPECT_EQ(CTipSelector::Get(), nullptr);
}

TEST(CTipSelector, ASingleTipIsShownEveryTime)
{
    CTipSelector tips(1);
    EXPECT_EQ(tips.Next(), 0);
    EXPECT_EQ(tips.Next(), 0);
}
