/*
 * Checks CImgInfo as a value: its defaults, how orientations change it, and how it is compared and
 * cloned. ApplyOrientation modifies the object in place and combines the new orientation with the
 * one already held. Frame entries are shared pointers that may be null, so comparing and cloning
 * must handle null and work on the contents.
 */
#include "imaging/ImgInfo.h"
#include "resources/strings/foundation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ImgInfo, NewInfoHoldsTheDefaults)
{
    const CImgInfo info;
    EXPECT_EQ(info.m_width, 0);
    EXPECT_EQ(info.m_frames, 0);
    EXPECT_EQ(info.m_orientation, 1);
    EXPECT_FALSE(info.m_compose);
    EXPECT_EQ(info.m_loop, -1);
    EXPECT_EQ(info.m_bk, -1);
    EXPECT_EQ(info.m_aspect, 1.0);
    EXPECT_TRUE(info.m_frameInfos.empty());
}

TEST(ImgInfo, QuarterTurnSwapsSizeAndAspectOnlyWithSwap)
{
    CImgInfo info;
    info.m_width = 640;
    info.m_height = 480;
    info.m_aspect = 2.0;
    CImgInfo unswapped = info;
    // Orientation 6 is a quarter turn, so width and height change places and the aspect is
    // inverted: 1 / 2.0 = 0.5.
    info.ApplyOrientation(6, true);
    EXPECT_EQ(info.m_width, 480);
    EXPECT_EQ(info.m_height, 640);
    EXPECT_EQ(info.m_aspect, 0.5);
    EXPECT_EQ(info.m_orientation, 6);
    unswapped.ApplyOrientation(6, false);
    EXPECT_EQ(unswapped.m_width, 640);
    EXPECT_EQ(unswapped.m_aspect, 2.0);
    EXPECT_EQ(unswapped.m_orientation, 6);
}

TEST(ImgInfo, QuarterTurnKeepsAnUnknownAspect)
{
    CImgInfo info;
    // Zero has no inverse, so it must pass through the turn unchanged.
    info.m_aspect = 0.0;
    info.ApplyOrientation(8, true);
    EXPECT_EQ(info.m_aspect, 0.0);
}

TEST(ImgInfo, OrientationsCompose)
{
    struct Case
    {
        int current;
        int applied;
        int result;
    };
    // Two quarter turns make a half turn (6, 6, 3), and opposite ones cancel (6, 8, 1). A current
    // 1 or 0 gives way to the applied value, even to an invalid 0. Otherwise an applied 0 or a
    // current 9 leaves the current value.
    const Case cases[] = {
        {6, 6, 3}, {6, 8, 1}, {8, 8, 3}, {2, 2, 1}, {5, 5, 1}, {2, 3, 4}, {7, 4, 6},
        {4, 1, 4}, {1, 0, 0}, {5, 0, 5}, {0, 3, 3}, {1, 7, 7}, {9, 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " then " << c.applied);
        CImgInfo info;
        info.m_orientation = c.current;
        info.ApplyOrientation(c.applied, true);
        EXPECT_EQ(info.m_orientation, c.result);
    }
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(ComposeOrientation(c, 1), c);
}

TEST(ImgInfo, EqualityComparesFramesAndNeverMatchesNan)
{
    CImgInfo a;
    a.m_frameInfos.push_back(std::make_shared<CImgInfoPerFrame>());
    CImgInfo b;
    // A null entry differs from a default frame and must not be dereferenced.
    b.m_frameInfos.push_back(nullptr);
    EXPECT_FALSE(a.Equals(b));
    b.m_frameInfos[0] = std::make_shared<CImgInfoPerFrame>();
    EXPECT_TRUE(a.Equals(b));
    b.m_frameInfos[0]->m_bounds.right = 10;
    EXPECT_FALSE(a.Equals(b));

    CImgInfo nanA;
    CImgInfo nanB;
    // NaN is unequal to itself, so two otherwise identical infos differ.
    nanA.m_aspect = std::nan("");
    nanB.m_aspect = std::nan("");
    EXPECT_FALSE(nanA.Equals(nanB));
}

TEST(ImgInfo, CloneIsDeepAndDropsErrors)
{
    CImgInfo info;
    info.m_err.m_id = IDS_TERMINATED_BY_USER;
    info.m_width = 12;
    info.m_loop = 3;
    auto frame = std::make_shared<CImgInfoPerFrame>();
    frame->m_err.m_id = IDS_TERMINATED_BY_USER;
    frame->m_delay = 70;
    info.m_frameInfos = {frame, nullptr};

    auto copy = info.Clone();
    EXPECT_EQ(copy->m_err.m_id, 0u);
    // Holds although the errors differ, so errors take no part in the comparison.
    EXPECT_TRUE(copy->Equals(info));
    ASSERT_EQ(copy->m_frameInfos.size(), 2u);
    EXPECT_NE(copy->m_frameInfos[0], frame);
    EXPECT_EQ(copy->m_frameInfos[0]->m_err.m_id, 0u);
    EXPECT_EQ(copy->m_frameInfos[0]->m_delay, 70);
    EXPECT_FALSE(copy->m_frameInfos[1]);
}

}  // namespace
