/*
 * Runs the row, ratio, rate and zoom actions against placed pages and checks either the new layout
 * or the message id that was thrown. A test builds the current page with PlacedPage, hands it to
 * Step, and reads the outcome from m_layout. Pages are never changed in place, so one grid serves
 * several steps in a row. Settings are shared by the whole process, so the fixture puts the UI
 * settings back after each test.
 */
#include "resources/strings/view.h"
#include "view/ActionLayout.h"

#include "ActionBed.h"
#include "RenderTestSupport.h"
#include "TestScene.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

using namespace fvt;
using fvt_test::ThrownId;

namespace {

class ActionLayoutTest : public ::testing::Test
{
protected:
    // MaxRows is changed through a reference to the shared settings and would otherwise leak into
    // later tests.
    void TearDown() override { GetCurrentSetting().UI = CUISetting(); }

    // Executes one step; the thrown message id, 0 on success.
    UINT Step(CAction& action, const CLayoutPtr& current)
    {
        // Both results are cleared first, so a step that throws before filling them can't pass off
        // the previous step's layout as its own.
        m_layout.reset();
        m_motion.reset();
        return ThrownId([&] { action.Execute(m_scene, m_layout, m_motion, current, m_targets); });
    }

    fvt_test::CTestScene m_scene;
    CLayoutPtr m_layout;
    CMotionPtr m_motion;
    // Valid indices run from 0 to 29; the tests rely on 29 being the last.
    CTargets m_targets = render_test::SizedTargets(30);
};

std::shared_ptr<POINT> PointAt(POINT point)
{
    return std::make_shared<POINT>(point);
}

}  // namespace

// Row counts below 1 become 1 and counts above MaxRows become MaxRows: with the limit at 10, -3
// gives 1 and 15 gives 10.
TEST_F(ActionLayoutTest, RowsAreClampedAndTheSameRowsAreNoEffect)
{
    GetCurrentSetting().UI.MaxRows = 10;
    const CLayoutPtr grid = PlacedPage(render_test::Grid3x4(), m_targets, 0);
    const struct {
        int rows;
        int result;
    } cases[] = {{0, 1}, {-3, 1}, {2, 2}, {15, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        ASSERT_EQ(Step(*CActionRows::Create(c.rows, -1, nullptr, false, false), grid), 0u);
        EXPECT_EQ(m_layout->m_rows, c.result);
    }
    // The grid already has three rows, so asking for three again throws instead of building an
    // equal layout.
    EXPECT_EQ(Step(*CActionRows::CreateForLayout(*grid, 3, nullptr), grid), IDS_ACTION_NO_EFFECT);
    // A spread of the same rows is a change.
    EXPECT_EQ(Step(*CActionRows::Create(3, -1, nullptr, true, false), grid), 0u);

    // On a zoomed page the current rows end the zoom.
    const CLayoutPtr zoomed = PlacedPage(ZoomedRow(), m_targets, 4);
    // The zoomed page already has one row, yet this is no refusal: the rate drops to 0.0 and the
    // page still starts at target 4.
    ASSERT_EQ(Step(*CActionRows::CreateForLayout(*zoomed, 1, nullptr), zoomed), 0u);
    EXPECT_EQ(m_layout->m_rate, 0.0);
    EXPECT_EQ(m_layout->m_first, 4);
}

TEST_F(ActionLayoutTest, RowsKeepTheTargetUnderThePoint)
{
    // Target 14: column 2, row 1 of the page at 8.
    const CLayoutPtr grid = PlacedPage(render_test::Grid3x4(), m_targets, 8);
    // The point is (614, 350): cells start at (52, 16), repeat every 228 pixels, and the point
    // lies 106 pixels into its cell. With four columns, row 1 and column 2 give 8 + 4 + 2 = 14.
    const auto point = PointAt({52 + 228 * 2 + 106, 16 + 228 + 106});
    ASSERT_EQ(ResolveIndex(-1, *point, *grid, m_targets), 14);
    for (int rows : {2, 4}) {
        SCOPED_TRACE(rows);
        ASSERT_EQ(Step(*CActionRows::Create(rows, -1, point, false, false), grid), 0u);
        EXPECT_EQ(m_layout->m_rows, rows);
        EXPECT_EQ(ResolveIndex(-1, *point, *m_layout, m_targets), 14);
    }
    // A negative delta adds a row, so three rows become four, with the same target kept under the
    // point.
    ASSERT_EQ(Step(*CActionRowsInOut::Create(-120, point), grid), 0u);
    EXPECT_EQ(m_layout->m_rows, 4);
    EXPECT_EQ(ResolveIndex(-1, *point, *m_layout, m_targets), 14);
}

// MaxRows is 20 here, but stepping still ends at ten rows. A positive delta removes a row, 10 to
// 9, and is refused at one row.
TEST_F(ActionLayoutTest, RowsInAndOutStopAtOneAndTenWhateverMaxRows)
{
    GetCurrentSetting().UI.MaxRows = 20;
    const CLayoutPtr ten = PlacedPage(render_test::CalcParam({1000, 700}, 10, 1.0), m_targets, 0);
    EXPECT_EQ(Step(*CActionRowsInOut::Create(-120, nullptr), ten), IDS_MINIMIZE_AT_LIMIT);
    ASSERT_EQ(Step(*CActionRowsInOut::Create(120, nullptr), ten), 0u);
    EXPECT_EQ(m_layout->m_rows, 9);
    const CLayoutPtr one = PlacedPage(render_test::CalcParam({1000, 700}, 1, 1.0), m_targets, 0);
    EXPECT_EQ(Step(*CActionRowsInOut::Create(120, nullptr), one), IDS_MAXIMIZE_AT_LIMIT);
    EXPECT_EQ(Step(*CActionRowsInOut::Create(120, nullptr), nullptr), IDS_NO_LAYOUT);

    auto running = CActionRowsInOut::Create(120, nullptr);
    const auto point = PointAt({5, 6});
    // A merge in the same direction adopts the newer point. The comparison below is between shared
    // pointers, so it must be the very same object, not an equal copy.
    EXPECT_TRUE(running->Merge(CActionRowsInOut::Create(120, point).get()));
    EXPECT_EQ(static_cast<CActionRowsInOut&>(*running).m_point, point);
    EXPECT_FALSE(running->Merge(CActionRowsInOut::Create(-120, nullptr).get()));
}

TEST_F(ActionLayoutTest, RatioChangesOrIsNoEffect)
{
    const CLayoutPtr grid = PlacedPage(render_test::Grid3x4(), m_targets, 0);
    EXPECT_EQ(Step(*CActionRatio::Create(1.0, nullptr), grid), IDS_ACTION_NO_EFFECT);
    ASSERT_EQ(Step(*CActionRatio::Create(0.5, nullptr), grid), 0u);
    EXPECT_EQ(m_layout->m_ratio, 0.5);
    // Halving the ratio lets more columns fit.
    EXPECT_GT(m_layout->m_cols, grid->m_cols);
}

TEST_F(ActionLayoutTest, ZoomStepsTheRateTable)
{
    // A rate between two table entries moves to the next entry in the direction of the delta: 1.2
    // goes up to 1.5 or down to 1.0, not by a fixed amount.
    const struct {
        double rate;
        int delta;
        double result;
    } cases[] = {{1.0, 120, 1.5}, {1.2, 120, 1.5}, {1.2, -120, 1.0}, {0.75, -120, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.delta);
        const CLayoutPtr zoomed = PlacedPage(ZoomedRow(c.rate), m_targets, 3);
        ASSERT_EQ(Step(*CActionRateInOut::Create(c.delta, {}, nullptr), zoomed), 0u);
        EXPECT_DOUBLE_EQ(m_layout->m_rate, c.result);
        EXPECT_EQ(m_layout->m_rateType, ::RateType::CUSTOM);
        EXPECT_EQ(m_layout->m_first, 3);
    }
    // The table ends at 10 and 0.1; a step past either end throws.
    EXPECT_EQ(Step(*CActionRateInOut::Create(120, {}, nullptr), PlacedPage(ZoomedRow(10), m_targets, 0)),
              IDS_MAXIMIZE_AT_LIMIT);
    EXPECT_EQ(Step(*CActionRateInOut::Create(-120, {}, nullptr), PlacedPage(ZoomedRow(0.1), m_targets, 0)),
              IDS_MINIMIZE_AT_LIMIT);
    EXPECT_EQ(Step(*CActionRateInOut::Create(-120, {}, nullptr), nullptr), IDS_NO_LAYOUT);
}

TEST_F(ActionLayoutTest, ARateActionShowsTargetZeroForANegativeFirst)
{
    // The page starts two places before target 0, so its first index names no target.
    const CLayoutPtr before = PlacedPage(render_test::Grid3x4(), m_targets, -2);
    ASSERT_EQ(before->m_first, -2);
    ASSERT_EQ(Step(*CActionRate::Create(::RateType::CUSTOM, 2.0, -1, {}, nullptr), before), 0u);
    EXPECT_EQ(m_layout->m_first, 0);
    EXPECT_EQ(m_layout->m_rows, 1);
    EXPECT_EQ(m_layout->m_rate, 2.0);
    // Index 50 is past the thirty targets and is brought back to 29.
    ASSERT_EQ(Step(*CActionRate::Create(::RateType::FIT, 0, 50, {}, nullptr), before), 0u);
    EXPECT_EQ(m_layout->m_first, 29);
}

TEST_F(ActionLayoutTest, TheZoomActionFollowsTheLayout)
{
    // With no layout or a zero delta the factory still returns an object, a CActionNone, not a
    // null pointer.
    EXPECT_TRUE(dynamic_cast<CActionNone*>(CreateZoomAction(nullptr, 120, nullptr).get()));
    const CLayoutPtr grid = PlacedPage(render_test::Grid3x4(), m_targets, 0);
    EXPECT_TRUE(dynamic_cast<CActionNone*>(CreateZoomAction(grid, 0, nullptr).get()));
    EXPECT_EQ(typeid(*CreateZoomAction(grid, -120, nullptr)), typeid(CActionRowsOut));

    const CLayoutPtr zoomed = PlacedPage(ZoomedRow(), m_targets, 0);
    const RECT image = zoomed->GetCellItem(0, 0)->m_imageRect;
    // A quarter across and half down the image, which the action must report as 0.25 and 0.5.
    // Whole-pixel division makes the point inexact, hence the tolerance below.
    const POINT inside{image.left + (image.right - image.left) / 4, image.top + (image.bottom - image.top) / 2};
    auto in = CreateZoomAction(zoomed, 120, PointAt(inside));
    // The exact type is asserted before the cast, since static_cast checks nothing at run time.
    ASSERT_EQ(typeid(*in), typeid(CActionRateIn));
    const auto& rate = static_cast<const CActionRateInOut&>(*in);
    EXPECT_NEAR(rate.m_imagePos.x, 0.25, 0.01);
    EXPECT_NEAR(rate.m_imagePos.y, 0.5, 0.01);
    ASSERT_TRUE(rate.m_anchor);
}
