/*
 * Runs view actions against pages built by PageAt and checks what they produce or refuse. An
 * action hands back its result in a layout and a motion passed by reference; a refusal is an
 * exception, which ThrownId turns into the string id that is compared. The wheel classes put a
 * counter where scrolling would be, so merging and notch counting can be tested without a page.
 * The steps of the rate tables are checked directly.
 */
#include "resources/strings/view.h"
#include "view/Action.h"
#include "view/ActionPosition.h"
#include "view/RateTables.h"

#include "RenderTestSupport.h"
#include "TestScene.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

using namespace fvt;
using fvt_test::ThrownId;

namespace {

// A wheel action that counts its steps.
class CWheelUp : public CActionWheel
{
public:
    CWheelUp(int delta) : CActionWheel(0, delta) {}
    void Apply(const CScene&, CLayoutPtr&, CMotionPtr&, const CLayoutPtr&, const CTargets&, bool doIt) override
    {
        // A call with doIt false leaves the counter alone, so steps holds only the steps really
        // taken.
        steps += doIt ? 1 : 0;
    }
    int steps = 0;
};

// Adds nothing but a type of its own. As it derives from CWheelUp, a merge test by dynamic_cast
// would accept it; Merge has to compare the exact class.
class CWheelDown : public CWheelUp
{
public:
    using CWheelUp::CWheelUp;
};

// A page of the layout parameters at index, its images placed.
CLayoutPtr PageAt(CLayoutParam param, const CTargets& targets, int index)
{
    CLayoutPtr page = CreatePageOf(param, targets, index, false);
    CLayoutParam::PlaceImages(*page);
    return page;
}

class ActionTest : public ::testing::Test
{
protected:
    CMotionSetting& Motion() { return GetCurrentSetting().Motion; }
    // The motion settings are global, so a DefaultPeriod set by one test would reach the next.
    // They go back to the defaults, not to the values found before the test.
    void TearDown() override { Motion() = CMotionSetting(); }

    fvt_test::CTestScene m_scene;
    CTargets m_targets = render_test::SizedTargets(20);
};

}  // namespace

TEST_F(ActionTest, ADoneActionThrowsAlreadyDoneAndStaysDone)
{
    const CLayoutPtr page = PageAt(render_test::Grid3x4(), m_targets, 0);
    auto action = CActionScrollTo::Create(4, 0);
    CLayoutPtr layout;
    CMotionPtr motion;
    action->Execute(m_scene, layout, motion, page, m_targets);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->m_first, 4);
    EXPECT_TRUE(action->IsDone());

    // Emptied so that the check below shows that a refused Execute leaves the caller's layout
    // untouched.
    layout.reset();
    EXPECT_EQ(ThrownId([&] { action->Execute(m_scene, layout, motion, page, m_targets); }), IDS_ACTION_ALREADY_DONE);
    EXPECT_FALSE(layout);
    EXPECT_TRUE(action->IsDone());
    EXPECT_FALSE(action->CanExecute(m_scene, page, m_targets));
}

TEST_F(ActionTest, WheelSpeedDoublesPerPendingNotchUpToEight)
{
    Motion().DefaultPeriod = 0;
    EXPECT_EQ(CWheelUp(120).GetSpeed(), 1000.0);

    Motion().DefaultPeriod = 500;
    // The base speed is 1000 / 500 = 2. Started notches count as whole ones and each after the
    // first doubles the speed, up to a factor of 8: 121 is two notches and gives 4, 480 is four
    // and gives 16, and 1200 is ten but still gives 16.
    const struct {
        int delta;
        double speed;
    } cases[] = {{60, 2}, {120, 2}, {121, 4}, {240, 4}, {241, 8}, {480, 16}, {1200, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        CWheelUp action(c.delta);
        EXPECT_EQ(action.GetSpeed(), c.speed);
        EXPECT_EQ(action.GetBaseSpeed(), 2.0);
    }
}

TEST_F(ActionTest, OnlyTheSameClassMergesAndEachNotchRunsOnce)
{
    CWheelUp running(120);
    CWheelUp more(-120);
    // Pending distances add up whatever their sign: 120 and -120 give 240, not 0.
    EXPECT_TRUE(running.Merge(&more));
    EXPECT_EQ(running.m_delta, 240);
    CWheelDown other(120);
    EXPECT_FALSE(running.Merge(&other));
    EXPECT_EQ(running.m_delta, 240);

    CLayoutPtr layout;
    CMotionPtr motion;
    // Each Execute takes one notch of 120 off the 240, so the second one finishes the action. No
    // page is needed, because the Apply above ignores it.
    running.Execute(m_scene, layout, motion, nullptr, m_targets);
    running.Execute(m_scene, layout, motion, nullptr, m_targets);
    EXPECT_TRUE(running.IsDone());
    EXPECT_EQ(running.steps, 2);
    EXPECT_EQ(ThrownId([&] { running.Execute(m_scene, layout, motion, nullptr, m_targets); }), IDS_ACTION_ALREADY_DONE);
    EXPECT_EQ(running.steps, 2);
}

TEST_F(ActionTest, HalfANotchStillRunsOneStep)
{
    CWheelUp action(60);
    CLayoutPtr layout;
    CMotionPtr motion;
    action.Execute(m_scene, layout, motion, nullptr, m_targets);
    EXPECT_EQ(action.steps, 1);
    // A step takes off a full 120 even when less is pending: 60 - 120 = -60. Being done must
    // therefore mean zero or below, not exactly zero.
    EXPECT_EQ(action.m_delta, -60);
    EXPECT_TRUE(action.IsDone());
}

TEST(RateTables, StepsFromBetweenAndFromEntries)
{
    EXPECT_DOUBLE_EQ(StepZoomRate(0, 1), 0.1);  // not zoomed, up: the first entry
    // 0.3 is no entry itself: a step from it lands on the nearest entry on that side, 0.25 or 1/3,
    // and not one further.
    EXPECT_DOUBLE_EQ(StepZoomRate(0.3, -1), 0.25);
    EXPECT_DOUBLE_EQ(StepZoomRate(0.3, 1), 1.0 / 3);
    EXPECT_DOUBLE_EQ(StepZoomRate(1.0, 1), 1.5);
    EXPECT_DOUBLE_EQ(StepZoomRate(1.0, -1), 0.75);
    EXPECT_DOUBLE_EQ(StepZoomRate(2.5, 0), 2.5);
    EXPECT_DOUBLE_EQ(StepZoomRate(5.0, 100), 10.0);
    // Only a step that starts at or beyond the end is refused. A long step that reaches the end on
    // its way stops there, as 5.0 does at 10.0 above.
    EXPECT_EQ(ThrownId([] { StepZoomRate(0.1, -1); }), IDS_MINIMIZE_AT_LIMIT);
    EXPECT_EQ(ThrownId([] { StepZoomRate(0.05, -1); }), IDS_MINIMIZE_AT_LIMIT);
    EXPECT_EQ(ThrownId([] { StepZoomRate(10.0, 1); }), IDS_MAXIMIZE_AT_LIMIT);
    EXPECT_EQ(InitLoupeSizeTable().size(), 17u);
    EXPECT_EQ(StepRateTable(InitLoupeSizeTable(), 120, 1), 150);
}

TEST_F(ActionTest, ScrollToClampsAndRefusesTheCurrentPageUnlessForced)
{
    const CLayoutPtr page = PageAt(render_test::Grid3x4(), m_targets, 0);
    // With 20 targets the highest first index is 19. The lowest is 1 - 12 = -11, which leaves the
    // first target in the last of the page's 12 cells.
    const struct {
        int index;
        int first;
    } cases[] = {{25, 19}, {-100, -11}, {-11, -11}, {7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CLayoutPtr layout;
        CMotionPtr motion;
        CActionScrollTo::Create(c.index, 0)->Execute(m_scene, layout, motion, page, m_targets);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->m_first, c.first);
        ASSERT_TRUE(motion);
        EXPECT_LT(motion->m_progress, 1.0);  // a linear motion
    }

    CLayoutPtr layout;
    CMotionPtr motion;
    EXPECT_EQ(ThrownId([&] { CActionScrollTo::Create(0, 0)->Execute(m_scene, layout, motion, page, m_targets); }),
              IDS_ACTION_NO_EFFECT);
    // Page 0 is already shown, so the same request was refused above; m_force lets it through and
    // still yields a layout.
    auto forced = CActionScrollTo::Create(0, 0);
    forced->m_force = true;
    forced->Execute(m_scene, layout, motion, page, m_targets);
    EXPECT_EQ(layout->m_first, 0);
    EXPECT_EQ(ThrownId([&] { CActionScrollTo::Create(3, 0)->DryRun(m_scene, nullptr, m_targets); }), IDS_NO_LAYOUT);
}

TEST_F(ActionTest, RecalcStartsANewSizeAtZeroButKeepsANegativeFirstOtherwise)
{
    const CLayoutPtr page = PageAt(render_test::Grid3x4(), m_targets, -2);
    ASSERT_EQ(page->m_first, -2);
    // The page starts at -2, with two empty cells in front. Only the size that starts a new
    // arrangement drops that offset.
    const struct {
        SIZE size;
        int first;
    } cases[] = {{{800, 600}, 0}, {{1000, 700}, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.cx);
        CLayoutPtr layout;
        CMotionPtr motion;
        CActionRecalc(c.size, ActionFlags::NoMotion).Execute(m_scene, layout, motion, page, m_targets);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->m_first, c.first);
        EXPECT_EQ(layout->m_viewSize, c.size);
        EXPECT_EQ(motion->m_progress, 1.0);
    }
}

TEST_F(ActionTest, PositionActionsRefuseWhatCannotMove)
{
    const CLayoutPtr fitted = PageAt(render_test::Grid3x4(), m_targets, 0);
    CLayoutPtr layout;
    CMotionPtr motion;
    // The whole page fits the view, so even a real offset of 5 has nowhere to go. The drag and the
    // auto scroll report this with different ids.
    EXPECT_EQ(ThrownId([&] { CActionDragPos::Create({0, 0}, 0)->DryRun(m_scene, fitted, m_targets); }),
              IDS_NO_MORE_IMAGE_AREA);
    EXPECT_EQ(ThrownId([&] { CActionDragPos::Create({5, 0}, 0)->DryRun(m_scene, fitted, m_targets); }),
              IDS_NO_MORE_IMAGE_AREA);
    EXPECT_EQ(ThrownId([&] { CActionAutoScroll::Create({0, 5}, 0)->DryRun(m_scene, fitted, m_targets); }),
              IDS_ACTION_NO_EFFECT);
    EXPECT_EQ(ThrownId([&] { CActionAutoScroll::Create({0, 5}, 0)->DryRun(m_scene, nullptr, m_targets); }),
              IDS_NO_LAYOUT);
    // No offset: done from the start.
    EXPECT_TRUE(CActionAutoScroll::Create({0, 0}, 0)->IsDone());
}

TEST_F(ActionTest, DragPosMovesAZoomedImageAtOnce)
{
    const CTargets big = render_test::SizedTargets(3, 2000, 1500);
    const CLayoutPtr zoomed = PageAt(render_test::ZoomedParam(CMargin(), RateType::CUSTOM), big, 0);
    CLayoutPtr layout;
    CMotionPtr motion;
    // ThrownId gives 0 when nothing was thrown.
    ASSERT_EQ(ThrownId([&] { CActionDragPos::Create({-40, 0}, 0)->Execute(m_scene, layout, motion, zoomed, big); }),
              0u);
    ASSERT_TRUE(layout);
    EXPECT_EQ(motion->m_progress, 1.0);
    EXPECT_FALSE(layout->EqualCellRects(*zoomed));
}

TEST_F(ActionTest, ResolveIndexClampsIntoTheListAndAnEmptyListGivesZero)
{
    const CLayoutPtr page = PageAt(render_test::Grid3x4(), m_targets, 0);
    EXPECT_EQ(ResolveIndex(5, std::nullopt, *page, m_targets), 5);
    EXPECT_EQ(ResolveIndex(-1, std::nullopt, *page, m_targets), 0);
    // The point lies one cell of 228 and 10 pixels past the first image's corner in both
    // directions, so it hits the second column of the second row: 1 * 4 + 1 = 5.
    EXPECT_EQ(ResolveIndex(-1, POINT{52 + 228 + 10, 16 + 228 + 10}, *page, m_targets), 5);
    EXPECT_EQ(ResolveIndex(-1, std::nullopt, *page, CTargets()), 0);
}
