/*
 * Checks the actions that write to the settings themselves: the margin, the loupe's rate and the
 * loupe's size. Each step should change the right record, show the new value in a popup and, for
 * the loupe, notify the listeners once, while a refused step does none of these. The margin action
 * also makes a new layout; the loupe rate action makes none. CPopupScene and CCountingListener
 * record what would otherwise leave no trace.
 */
#include "resources/strings/view.h"
#include "view/ActionSetting.h"

#include "ActionBed.h"
#include "RenderTestSupport.h"
#include "TestScene.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingEnums.h"
#include "settings/SettingManager.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fvt;
using fvt_test::ThrownId;

namespace {

// A scene that records its popups.
class CPopupScene : public fvt_test::CTestScene
{
public:
    void ShowInstantMsg(const std::wstring& text, UINT type) const override
    {
        m_popups.push_back(text);
        m_type = type;
    }
    // Mutable because ShowInstantMsg is const in the base class but has to record its arguments
    // here.
    mutable std::vector<std::wstring> m_popups;
    mutable UINT m_type = 0;
};

class CCountingListener : public CEventListener
{
public:
    void OnEvent(void*, void*) override { ++m_count; }
    int m_count = 0;
};

// GoogleTest builds a new fixture for each test, so popups and the event count start empty,
// whereas the shared settings must be restored by hand.
class ActionSettingTest : public ::testing::Test
{
protected:
    void SetUp() override { m_manager.m_loupeListeners.Add(m_loupeListener); }
    void TearDown() override
    {
        GetCurrentSetting().Layout = CLayoutSetting();
        GetCurrentSetting().Loupe = CLoupeSetting();
    }

    // Executes one step; the thrown message id, 0 on success.
    UINT Step(CAction& action, const CLayoutPtr& current = nullptr)
    {
        m_layout.reset();
        m_motion.reset();
        return ThrownId([&] { action.Execute(m_scene, m_layout, m_motion, current, m_targets); });
    }

    // Returns a reference, so assigning through it changes the settings the actions read.
    CLayoutSetting& Layout() { return GetCurrentSetting().Layout; }
    CLoupeSetting& Loupe() { return GetCurrentSetting().Loupe; }

    CSettingManager m_manager;
    std::shared_ptr<CCountingListener> m_loupeListener = std::make_shared<CCountingListener>();
    CPopupScene m_scene;
    CLayoutPtr m_layout;
    CMotionPtr m_motion;
    CTargets m_targets = render_test::SizedTargets(30);
};

}  // namespace

TEST_F(ActionSettingTest, MarginChangesTheRecordOfTheRowCount)
{
    // Margin1 is edited only when UseMargin1 is set and the page has one row; otherwise the step
    // goes to Margin. One notch adds one pixel, 16 to 17, and the other record must stay at 16.
    const struct {
        bool useMargin1;
        int rows;
        bool margin1;
    } cases[] = {{true, 1, true}, {true, 3, false}, {false, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.useMargin1 << " " << c.rows);
        // The previous case left one margin at 17, so each case starts from fresh settings.
        Layout() = CLayoutSetting();
        Layout().UseMargin1 = c.useMargin1;
        Layout().Margin.cx = 16;
        Layout().Margin1.cx = 16;
        const CLayoutPtr page = PlacedPage(render_test::CalcParam({1000, 700}, c.rows, 1.0), m_targets, 0);
        ASSERT_EQ(Step(*CActionMarginInOut::Create(120), page), 0u);
        EXPECT_EQ(Layout().Margin1.cx, c.margin1 ? 17 : 16);
        EXPECT_EQ(Layout().Margin.cx, c.margin1 ? 16 : 17);
        ASSERT_TRUE(m_layout);
        EXPECT_EQ(m_layout->m_margin.cx, 17);
        EXPECT_EQ(m_motion->m_progress, 1.0);  // shown at once
    }
    EXPECT_EQ(m_scene.m_popups.back(), L"17 px");
    EXPECT_EQ(m_scene.m_type, 16u);
}

// Stepping below zero, a zoomed page and a missing layout each throw, and none of them may leave a
// popup behind.
TEST_F(ActionSettingTest, MarginRefusesBelowZeroAndWhileZoomed)
{
    Layout().UseMargin1 = false;
    Layout().Margin.cx = 0;
    const CLayoutPtr page = PlacedPage(render_test::CalcParam({1000, 700}, 2, 1.0), m_targets, 0);
    EXPECT_EQ(Step(*CActionMarginInOut::Create(-120), page), IDS_ACTION_NO_EFFECT);
    EXPECT_EQ(Layout().Margin.cx, 0);
    const CLayoutPtr zoomed = PlacedPage(ZoomedRow(), m_targets, 0);
    EXPECT_EQ(Step(*CActionMarginInOut::Create(120), zoomed), IDS_ACTION_NO_EFFECT);
    EXPECT_EQ(Step(*CActionMarginInOut::Create(120), nullptr), IDS_NO_LAYOUT);
    EXPECT_TRUE(m_scene.m_popups.empty());
}

TEST_F(ActionSettingTest, LoupeRateStepsTheTableAndShowsPercent)
{
    // Rates below 1 follow fractions such as 1/3 and 1/7. The percentage is cut to one decimal,
    // not rounded: 1/7 is 14.28...%, shown as 14.2%.
    const struct {
        double rate;
        int delta;
        double result;
        const wchar_t* popup;
    } cases[] = {{1.0, 120, 1.5, L"150%"},      {0.5, -120, 1.0 / 3, L"33.3%"}, {1.0 / 6, -120, 1.0 / 7, L"14.2%"},
                 {1.2, -120, 1.0, L"100%"}};
    int steps = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup);
        Loupe().Rate = c.rate;
        // Cleared so that the Show flag checked below can only come from the action.
        Loupe().Flags = 0;
        ASSERT_EQ(Step(*CActionLoupeRateInOut::Create(c.delta)), 0u);
        EXPECT_DOUBLE_EQ(Loupe().Rate, c.result);
        EXPECT_TRUE(Loupe().Flags & LoupeFlags::Show);
        EXPECT_EQ(m_scene.m_popups.back(), c.popup);
        // Exactly one event per successful step; the running count would also catch a second one.
        EXPECT_EQ(m_loupeListener->m_count, ++steps);
        EXPECT_FALSE(m_layout);
        EXPECT_FALSE(m_motion);
    }

    // At either end of the table the step throws before touching anything: rate, flags and event
    // count stay as they were.
    Loupe().Flags = 0;
    Loupe().Rate = 10;
    EXPECT_EQ(Step(*CActionLoupeRateInOut::Create(120)), IDS_MAXIMIZE_AT_LIMIT);
    Loupe().Rate = 0.1;
    EXPECT_EQ(Step(*CActionLoupeRateInOut::Create(-120)), IDS_MINIMIZE_AT_LIMIT);
    EXPECT_EQ(Loupe().Rate, 0.1);
    EXPECT_EQ(Loupe().Flags, 0u);
    EXPECT_EQ(m_loupeListener->m_count, steps);
}

TEST_F(ActionSettingTest, LoupeSizeKeepsTheAspectWithUseHeight)
{
    // 144 dpi is 1.5 times the usual 96, and the popup gives scaled pixels: 350 becomes 525, and
    // 233 becomes 349.5, shown as 350.
    m_scene.m_dpi = 144;
    Loupe().Size = {300, 200};
    Loupe().Flags = LoupeFlags::UseHeight;
    ASSERT_EQ(Step(*CActionLoupeSizeInOut::Create(120)), 0u);
    // The width grows by 50 and the height follows the old aspect: 350 * 200 / 300 = 233.3, stored
    // as 233.
    EXPECT_EQ(Loupe().Size, (SIZE{350, 233}));
    EXPECT_EQ(m_scene.m_popups.back(), L"525 x 350");

    Loupe().Size = {300, 200};
    Loupe().Flags = 0;
    ASSERT_EQ(Step(*CActionLoupeSizeInOut::Create(120)), 0u);
    // Without UseHeight the stored height stays at 200, and the popup shows the width for both
    // sides.
    EXPECT_EQ(Loupe().Size, (SIZE{350, 200}));
    EXPECT_TRUE(Loupe().Flags & LoupeFlags::Show);
    EXPECT_EQ(m_scene.m_popups.back(), L"525 x 525");

    Loupe().Size = {930, 930};
    // Three notches in one action, used up one per Execute. The first goes down to the next
    // multiple of 50, 900, and the second to 850.
    auto burst = CActionLoupeSizeInOut::Create(-360);
    ASSERT_EQ(Step(*burst), 0u);
    EXPECT_EQ(Loupe().Size.cx, 900);
    ASSERT_EQ(Step(*burst), 0u);
    EXPECT_EQ(Loupe().Size.cx, 850);
    Loupe().Size = {930, 930};
    EXPECT_EQ(Step(*CActionLoupeSizeInOut::Create(120)), IDS_MAXIMIZE_AT_LIMIT);
    EXPECT_EQ(Loupe().Size.cx, 930);
    // Four successful steps, two single ones and two from the burst; the refused one adds nothing.
    EXPECT_EQ(m_loupeListener->m_count, 4);
}
