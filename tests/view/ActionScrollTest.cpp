/*
 * Checks how wheel, page, frame and position scrolling choose the next page, the part of a zoomed
 * image to show, and the message when there is nowhere to go. Grid pages test index arithmetic;
 * zoomed pages made by PinnedPage test movement inside an image and across its edge. Step runs an
 * action once and leaves the result in m_layout and m_motion. Time comes from a replaceable clock
 * that reads m_now, so cool time is tested without waiting.
 */
#include "resources/strings/view.h"
#include "view/ActionScroll.h"

#include "ActionBed.h"
#include "RenderTestSupport.h"
#include "TestScene.h"
#include "render/motion/MotionFactory.h"
#include "settings/CurrentSetting.h"
#include "settings/ScrollDirs.h"
#include "settings/Setting.h"
#include "support/ThrownId.h"
#include "view/ViewClock.h"

#include <gtest/gtest.h>

using namespace fvt;
using fvt_test::ThrownId;

namespace {

// The zoomed page at index with its image pinned: 0 start, 1 end, 2 centre.
CLayoutPtr PinnedPage(const CTargets& targets, int index, int horizontal, int vertical, bool fromRight = false)
{
    // The same param is used twice. The probe page exists only to learn the cell's rectangle; the
    // anchor is then worked out from that rectangle and stored in param, and the second page is
    // built with it.
    CLayoutParam param = ZoomedRow(1.0, fromRight);
    const CLayoutPtr probe = PlacedPage(param, targets, index);
    CreateImagePosAnchor(param, probe->GetCellItem(0, 0)->m_cellRect, horizontal, vertical);
    return PlacedPage(param, targets, index);
}

// A scene whose play panel plays with the given directions.
class CPlayingScene : public fvt_test::CTestScene
{
public:
    // Hands out the address of the live vector, so a test can fill m_dirs after building the
    // scene, but the scene must outlive any use of the pointer.
    const std::vector<DWORD>* GetPlayScrollDirs() const override { return &m_dirs; }
    std::vector<DWORD> m_dirs;
};

class ActionScrollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda holds this, so it must not stay installed once the fixture is gone; TearDown
        // takes it out.
        SetViewClock([this] { return m_now; });
    }
    void TearDown() override
    {
        SetViewClock(nullptr);
        GetCurrentSetting().Motion = CMotionSetting();
        GetCurrentSetting().UI = CUISetting();
    }

    // Executes one step; the thrown message id, 0 on success.
    UINT Step(CAction& action, const CLayoutPtr& current, const CTargets& targets)
    {
        m_layout.reset();
        m_motion.reset();
        return ThrownId([&] { action.Execute(m_scene, m_layout, m_motion, current, targets); });
    }

    fvt_test::CTestScene m_scene;
    // Time stands still unless a test adds to it.
    DWORD m_now = 1000;
    CLayoutPtr m_layout;
    CMotionPtr m_motion;
    // Five images, indices 0 to 4, larger than the 1000 x 700 view on both axes, so at rate 1.0
    // there is room to scroll both ways.
    CTargets m_big = render_test::SizedTargets(5, 2000, 1500);
};

}  // namespace

TEST_F(ActionScrollTest, FactoriesPickTheLeafAndThePageMode)
{
    // The sign of the delta picks the leaf class, and zero counts as down. A scroll over one row
    // gets PageMode while one over three rows doesn't; a page action has it even at three rows,
    // and a frame action lacks it even at one.
    const struct {
        CActionPtr action;
        const std::type_info& type;
        DWORD flags;
    } cases[] = {
        {CActionScroll::Create(120, 3, 0), typeid(CActionScrollUp), ActionFlags::Backward},
        {CActionScroll::Create(-240, 3, 0), typeid(CActionScrollDown), 0},
        {CActionScroll::Create(-120, 1, 0), typeid(CActionScrollDown), ActionFlags::PageMode},
        {CActionPage::Create(120, 3, 0), typeid(CActionPageUp),
         ActionFlags::StepPage | ActionFlags::Backward | ActionFlags::PageMode},
        {CActionPage::Create(0, 3, 0), typeid(CActionPageDown), ActionFlags::StepPage | ActionFlags::PageMode},
        {CActionFrame::Create(120, 1, 0), typeid(CActionFrameUp), ActionFlags::StepFrame | ActionFlags::Backward},
        {CActionFrame::Create(-120, 1, ActionFlags::NoMotion), typeid(CActionFrameDown),
         ActionFlags::StepFrame | ActionFlags::NoMotion},
        {CActionScrollPos::Create(120, 0), typeid(CActionScrollPosUp), ActionFlags::Backward},
        {CActionScrollPos::Create(-120, 0), typeid(CActionScrollPosDown), 0},
        {CActionScrollPos::Create(120, ActionFlags::Horizontal), typeid(CActionScrollPosLeft),
         ActionFlags::Horizontal | ActionFlags::Backward},
        {CActionScrollPos::Create(-120, ActionFlags::Horizontal), typeid(CActionScrollPosRight),
         ActionFlags::Horizontal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.name());
        EXPECT_EQ(typeid(*c.action), c.type);
        // Compares the whole flag word, so an extra flag fails as surely as a missing one.
        EXPECT_EQ(c.action->m_flags, c.flags);
    }
    // Created with -240: the leaf type carries the direction and m_delta keeps only the size.
    EXPECT_EQ(static_cast<CActionWheel&>(*cases[1].action).m_delta, 240);
    // Up and down never merge: the leaves differ.
    EXPECT_FALSE(cases[0].action->Merge(cases[1].action.get()));
    EXPECT_TRUE(cases[0].action->Merge(CActionScroll::Create(120, 3, 0).get()));
}

TEST_F(ActionScrollTest, PeriodsAndMotions)
{
    // One row uses the page period from the settings, while four rows use 250 and a linear slide.
    auto row1 = CActionScroll::Create(-120, 1, 0);
    EXPECT_EQ(row1->GetPeriod(), GetCurrentSetting().Motion.PagePeriod);
    auto row4 = CActionScroll::Create(-120, 4, 0);
    EXPECT_EQ(row4->GetPeriod(), 250u);
    const CMotionPtr slide = row4->CreateMotion(m_scene);
    auto* linear = dynamic_cast<CMotionLinear*>(slide.get());
    ASSERT_TRUE(linear);
    EXPECT_TRUE(linear->m_quality);
    EXPECT_FALSE(dynamic_cast<CMotionLinear*>(row1->CreateMotion(m_scene).get()));

    GetCurrentSetting().Motion.ScrollPosPeriod = 250;
    // Four wheel notches of 120 in one action give a speed of 480 / 120 = 4.
    auto pos = CActionScrollPos::Create(-480, 0);
    EXPECT_EQ(pos->GetPeriod(), 250u);
    EXPECT_EQ(pos->GetSpeed(), 4.0);  // no acceleration
}

TEST_F(ActionScrollTest, StepsOnAFourByThreePage)
{
    const CTargets twenty = render_test::SizedTargets(20);
    const CTargets thirty = render_test::SizedTargets(30);
    const CLayoutPtr at12 = PlacedPage(render_test::Grid3x4(), twenty, 12);
    ASSERT_EQ(at12->m_first, 12);

    // The next page would start at 12 + 12 = 24, past the last of twenty targets, so it is
    // refused; with thirty targets the same step is allowed.
    EXPECT_EQ(Step(*CActionPage::Create(-120, 3, 0), at12, twenty), IDS_NO_MORE_IMAGE_BELOW);
    EXPECT_EQ(Step(*CActionPage::Create(-120, 3, 0), at12, thirty), 0u);
    EXPECT_EQ(m_layout->m_first, 24);

    EXPECT_EQ(Step(*CActionPage::Create(120, 3, 0), at12, twenty), 0u);
    EXPECT_EQ(m_layout->m_first, 0);
    EXPECT_EQ(render_test::CellTargets(*m_layout, twenty),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // A scroll moves by one row of four: 12 + 4 = 16 going down, 12 - 4 = 8 going up.
    EXPECT_EQ(Step(*CActionScroll::Create(-120, 3, 0), at12, twenty), 0u);
    EXPECT_EQ(m_layout->m_first, 16);
    EXPECT_EQ(Step(*CActionScroll::Create(120, 3, 0), at12, twenty), 0u);
    EXPECT_EQ(m_layout->m_first, 8);

    // Target 19 is the last of twenty, so a frame step down has nowhere to go, and one up moves by
    // a single target to 18.
    const CLayoutPtr at19 = PlacedPage(render_test::Grid3x4(), twenty, 19);
    EXPECT_EQ(Step(*CActionFrame::Create(-120, 3, 0), at19, twenty), IDS_NO_MORE_IMAGE_BELOW);
    EXPECT_EQ(Step(*CActionFrame::Create(120, 3, 0), at19, twenty), 0u);
    EXPECT_EQ(m_layout->m_first, 18);

    const CLayoutPtr at0 = PlacedPage(render_test::Grid3x4(), twenty, 0);
    EXPECT_EQ(Step(*CActionScroll::Create(120, 3, 0), at0, twenty), IDS_NO_MORE_IMAGE_ABOVE);
    EXPECT_EQ(Step(*CActionScroll::Create(120, 3, 0), nullptr, twenty), IDS_NO_LAYOUT);
}

TEST_F(ActionScrollTest, StepItemsAndPixels)
{
    const CTargets twenty = render_test::SizedTargets(20);
    const CLayoutPtr page = PlacedPage(render_test::Grid3x4(), twenty, 0);
    // Page and frame actions are cast to CActionScroll too, so one helper reaches the step
    // functions of all three kinds.
    const auto scroll = [](const CActionPtr& action) { return std::static_pointer_cast<CActionScroll>(action); };
    const auto page3 = scroll(CActionPage::Create(-120, 3, 0));
    const auto frame = scroll(CActionFrame::Create(-120, 3, 0));
    const auto up = scroll(CActionScroll::Create(120, 3, 0));
    const auto down = scroll(CActionScroll::Create(-120, 3, 0));
    // On three rows of four, a page is 12 items, a frame 1 and a scroll 4.
    EXPECT_EQ(page3->GetStepItems(page), 12);
    EXPECT_EQ(frame->GetStepItems(page), 1);
    EXPECT_EQ(down->GetStepItems(page), 4);
    EXPECT_EQ(down->GetStepItems(nullptr), 0);
    // One row is 228 pixels, the distance from one cell to the next; going up makes it negative.
    // Without a layout both step functions return 0 and don't throw.
    EXPECT_EQ(down->GetStepPixels(page), 228);
    EXPECT_EQ(up->GetStepPixels(page), -228);
    EXPECT_EQ(up->GetStepPixels(nullptr), 0);
}

TEST_F(ActionScrollTest, AWheelScrollShowsAZoomedImageFromItsLeadingEdge)
{
    // Going forward enters the next image at its top, going backward at its bottom. The side is
    // the one where reading begins, or ends when going backward, so fromRight swaps left and
    // right: backward from the right gives left and bottom, {0.0, 1.0}.
    const struct {
        bool backward;
        bool fromRight;
        CImagePos pos;
    } cases[] = {
        {false, false, {0.0, 0.0}},
        {true, false, {1.0, 1.0}},
        {false, true, {1.0, 0.0}},
        {true, true, {0.0, 1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.backward << c.fromRight);
        // The current image is pinned at its centre, so a corner position in the result can't have
        // been carried over.
        const CLayoutPtr current = PinnedPage(m_big, 2, 2, 2, c.fromRight);
        auto action = CActionScroll::Create(c.backward ? 120 : -120, 1, ActionFlags::AnchorLeadingEdge);
        ASSERT_EQ(Step(*action, current, m_big), 0u);
        EXPECT_EQ(m_layout->m_first, c.backward ? 1 : 3);
        EXPECT_EQ(m_layout->m_imagePos, c.pos);
    }

    // A page command keeps the image position and anchor.
    const CLayoutPtr current = PinnedPage(m_big, 2, 2, 1);
    // Without AnchorLeadingEdge the position carries over. The page is pinned at centre and
    // bottom, a place that no leading edge in the cases above would give.
    ASSERT_EQ(Step(*CActionPage::Create(-120, 1, 0), current, m_big), 0u);
    EXPECT_EQ(m_layout->m_imagePos, current->m_imagePos);
    EXPECT_EQ(m_layout->m_anchor, current->m_anchor);
}

TEST_F(ActionScrollTest, WhileTheSlideshowPlaysItsDirectionsChooseTheEdge)
{
    CPlayingScene playing;
    playing.m_dirs = {ScrollDir::U};  // up from the bottom; no horizontal step: the centre
    // Pinned at the start of both axes, so neither the old position nor the usual forward edge
    // {0.0, 0.0} could pass for the expected one.
    const CLayoutPtr current = PinnedPage(m_big, 2, 0, 0);
    CLayoutPtr layout;
    CMotionPtr motion;
    // Execute is called directly because Step would use m_scene, which isn't the playing one. A
    // thrown message would end the test as a failure.
    CActionScroll::Create(-120, 1, ActionFlags::AnchorLeadingEdge)->Execute(playing, layout, motion, current, m_big);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->m_imagePos, (CImagePos{0.5, 1.0}));
}

TEST_F(ActionScrollTest, ScrollPositionTriesTheOtherAxisThenTurnsThePage)
{
    // Horizontally centred and at the bottom: no room is left downward, but there is still some
    // sideways.
    const CLayoutPtr bottom = PinnedPage(m_big, 2, 2, 1);
    auto down = CActionScrollPos::Create(-120, 0);
    CLayoutParam param;
    ASSERT_TRUE(static_cast<CActionScrollPos&>(*down).TryScroll(param, bottom, m_big));
    ASSERT_TRUE(param.m_anchor);
    const POINT before = GetImagePosPoint(*bottom);
    // The refused vertical move becomes a horizontal one of the same size: the anchor keeps its y
    // and shifts 120 to the left, which brings the right part of the image into view on the same
    // page.
    EXPECT_EQ(param.m_anchor->y, before.y);
    EXPECT_EQ(param.m_anchor->x, before.x - 120);
    EXPECT_EQ(Step(*down, bottom, m_big), 0u);
    EXPECT_EQ(m_layout->m_first, 2);

    // With PrimaryAxisOnly the sideways attempt is skipped, so the same delta turns to image 3 and
    // shows it from its start.
    auto primary = CActionScrollPos::Create(-120, ActionFlags::PrimaryAxisOnly);
    EXPECT_EQ(Step(*primary, bottom, m_big), 0u);
    EXPECT_EQ(m_layout->m_first, 3);
    EXPECT_EQ(m_layout->m_imagePos, (CImagePos{0.0, 0.0}));

    // A dry run reports the page turn's own messages.
    const CLayoutPtr lastBottom = PinnedPage(m_big, 4, 2, 1);
    // Image 4 is the last and image 0 the first, each pinned at the edge facing outward, so a page
    // turn is the only move left and it can't be made.
    const CLayoutPtr firstTop = PinnedPage(m_big, 0, 2, 0);
    auto downOnly = CActionScrollPos::Create(-120, ActionFlags::PrimaryAxisOnly);
    auto upOnly = CActionScrollPos::Create(120, ActionFlags::PrimaryAxisOnly);
    EXPECT_EQ(ThrownId([&] { downOnly->DryRun(m_scene, lastBottom, m_big); }), IDS_NO_MORE_IMAGE_BELOW);
    EXPECT_EQ(ThrownId([&] { upOnly->DryRun(m_scene, firstTop, m_big); }), IDS_NO_MORE_IMAGE_ABOVE);
    EXPECT_EQ(ThrownId([&] { CActionScrollPos::Create(120, 0)->DryRun(m_scene, nullptr, m_big); }), IDS_NO_LAYOUT);
}

// The cool time counts from the action's last move inside the image. An attempt to cross the edge
// is refused at 499 and allowed at 500.
TEST_F(ActionScrollTest, CoolTimeRefusesCrossingTheEdgeRightAfterAMove)
{
    GetCurrentSetting().UI.WheelScrollCoolTime = 500;
    const CLayoutPtr middle = PinnedPage(m_big, 2, 2, 2);
    const CLayoutPtr edge = PinnedPage(m_big, 2, 2, 1);
    const DWORD flags = ActionFlags::CoolTime | ActionFlags::PrimaryAxisOnly;

    // The first step starts from the centre and only moves within image 2; that move is what
    // starts the cool time.
    auto soon = CActionScrollPos::Create(-1200, flags);
    ASSERT_EQ(Step(*soon, middle, m_big), 0u);
    EXPECT_EQ(m_layout->m_first, 2);
    m_now += 499;
    // The page pinned at its bottom stands in for where the scroll has arrived, and the same
    // action object goes on from there.
    EXPECT_EQ(Step(*soon, edge, m_big), IDS_SCROLL_COOL_TIME);
    EXPECT_FALSE(m_layout);
    // The refusal also finishes the action, although it was created with ten notches.
    EXPECT_TRUE(soon->IsDone());

    // A new action is needed, as the refused one is done.
    auto later = CActionScrollPos::Create(-1200, flags);
    ASSERT_EQ(Step(*later, middle, m_big), 0u);
    m_now += 500;
    ASSERT_EQ(Step(*later, edge, m_big), 0u);
    EXPECT_EQ(m_layout->m_first, 3);
}

// Unlike the cool time, this hold doesn't run out: an action that has moved inside the image may
// not cross the edge later. It belongs to the action, not to the page.
TEST_F(ActionScrollTest, StopAtEdgeHoldsTheRunningActionOnly)
{
    const CLayoutPtr middle = PinnedPage(m_big, 2, 2, 2);
    const CLayoutPtr edge = PinnedPage(m_big, 2, 2, 1);
    const DWORD flags = ActionFlags::StopAtEdge | ActionFlags::PrimaryAxisOnly;

    auto held = CActionScrollPos::Create(-1200, flags);
    ASSERT_EQ(Step(*held, middle, m_big), 0u);
    // A wait far longer than any cool time used here changes nothing, and the refusal uses the
    // same message id as the cool time.
    m_now += 60000;
    EXPECT_EQ(Step(*held, edge, m_big), IDS_SCROLL_COOL_TIME);

    // A fresh action that begins at the edge hasn't moved yet, so it turns the page at once.
    auto pressed = CActionScrollPos::Create(-120, flags);
    ASSERT_EQ(Step(*pressed, edge, m_big), 0u);
    EXPECT_EQ(m_layout->m_first, 3);
}
