/*
 * Runs the zoom, rate, row and ratio commands against one view and checks the layout, settings and
 * UI marks they leave. The suite shares a single bed, so SetUp puts the view back into a grid of
 * four rows before each test. Where the ratio commands need known proportions, SetInfo plants
 * picture sizes in the targets, and a lambda takes the place of the custom ratio dialog. Settings
 * and targets are not reset between tests, so a test sets up the values it depends on.
 */
#include "ViewCommandBed.h"

#include "commands/view/CommandRatio.h"
#include "imaging/ImgInfo.h"
#include "render/layout/Layout.h"
#include "resources/CommandIds.h"
#include "view/ActionLayout.h"
#include "view/ActionPosition.h"

#include <gtest/gtest.h>

#include <vector>

using commands_test::CViewCommandBed;

namespace {

using CCustomRatioScope =
    commands_test::CDialogRunnerScope<fvt::CustomRatioDialogRunner, &fvt::CDialogRunners::customRatio>;
using commands_test::CFrameUI;

// Puts a new info with only the size filled in into the target's cache. A width or height of 0
// makes a picture that gives no ratio.
void SetInfo(const fvt::CTargetPtr& target, int width, int height)
{
    auto info = std::make_shared<CImgInfo>();
    info->m_width = width;
    info->m_height = height;
    target->m_imgCache.m_info = info;
}

// Pictures of the ratios 0.5, 1 and 2, then 24 of 40 x 30.
class ZoomCommand : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::vector<SIZE> sizes = {{20, 40}, {40, 40}, {80, 40}};
        sizes.resize(27, SIZE{40, 30});
        s_bed = std::make_unique<CViewCommandBed>(sizes);
    }
    static void TearDownTestSuite() { s_bed.reset(); }
    void SetUp() override
    {
        View().SetCommandPoint(std::nullopt);
        Bed().RunAction(fvt::CActionRows::Create(4, 0, nullptr, false, false));
        // Cleared after the action, so that only errors the test itself causes remain.
        Bed().m_msg.m_errors.clear();
    }

    static CViewCommandBed& Bed() { return *s_bed; }
    static fvt::CMainView& View() { return s_bed->View(); }
    static const fvt::CLayout& Layout() { return s_bed->Layout(); }
    // RunAction settles the view, so m_rate can be read as soon as this returns.
    static void ZoomTo(double rate) { Bed().RunAction(fvt::CActionRate::Create(::RateType::CUSTOM, rate, 3, {}, nullptr)); }

    static inline std::unique_ptr<CViewCommandBed> s_bed;
};

}  // namespace

TEST_F(ZoomCommand, ZoomStepsThroughTheRatesAndRefusesAtTheEnds)
{
    struct Case
    {
        double from;
        UINT id;
        double to;  // 0: the item is disabled
    };
    // A zoom goes to the neighbouring rate and does not multiply: 1.2 lies between two rates and
    // goes in to 1.5 or out to 1.0, while 1.5 is itself a rate and goes to 2.0 or 1.0. At the
    // ends, 10 and 0.1, only the way back is enabled, to 9 and 1/9.
    const Case cases[] = {
        {1.5, ID_ZOOM_IN, 2.0}, {1.5, ID_ZOOM_OUT, 1.0}, {1.2, ID_ZOOM_IN, 1.5}, {1.2, ID_ZOOM_OUT, 1.0},
        {10, ID_ZOOM_IN, 0},    {10, ID_ZOOM_OUT, 9},    {0.1, ID_ZOOM_OUT, 0}, {0.1, ID_ZOOM_IN, 1.0 / 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.id);
        ZoomTo(c.from);
        ASSERT_DOUBLE_EQ(Layout().m_rate, c.from);
        EXPECT_EQ(Bed().Probe(c.id), c.to != 0);
        if (c.to != 0) {
            Bed().Run(c.id);
            EXPECT_DOUBLE_EQ(Layout().m_rate, c.to);
        }
    }
    // In the grid a zoom step is a row.
    Bed().RunAction(fvt::CActionRows::Create(1, 0, nullptr, false, false));
    // One row is the fewest, so zooming in has nowhere to go, while zooming out adds a row: 1
    // becomes 2.
    EXPECT_FALSE(Bed().Probe(ID_ZOOM_IN));
    Bed().Run(ID_ZOOM_OUT);
    EXPECT_EQ(Layout().m_rows, 2);
}

TEST_F(ZoomCommand, RateMarksFollowTheLayout)
{
    CFrameUI ui;
    // The same ui serves all calls, so a mark that an update fails to remove shows up in the next
    // result.
    const auto marks = [&] {
        Bed().m_table.UpdateRangeUI(ID_RATE_FIT, ui);
        return ui.Marked(ID_RATE_FIT, ID_RATE_10_1);
    };
    EXPECT_EQ(marks(), std::vector<UINT>{});
    Bed().Run(ID_RATE_3_2);
    EXPECT_EQ(marks(), std::vector<UINT>{ID_RATE_3_2});
    Bed().Run(ID_RATE_FIT);
    // Marked walks the ids upwards, so front() is the lowest marked one. Further marks in the
    // range are allowed here, unlike after ID_RATE_3_2.
    EXPECT_EQ(marks().front(), UINT{ID_RATE_FIT});
    Bed().Run(ID_RATE_FULL);
    EXPECT_EQ(marks().front(), UINT{ID_RATE_FULL});

    Bed().Run(ID_SET_ROWS_02);
    Bed().m_table.UpdateRangeUI(ID_SET_ROWS_01, ui);
    EXPECT_EQ(ui.Marked(ID_SET_ROWS_01, ID_SET_ROWS_10), std::vector<UINT>{ID_SET_ROWS_02});
    Bed().m_table.UpdateRangeUI(ID_MODE_NORMAL, ui);
    EXPECT_EQ(ui.Marked(ID_MODE_NORMAL, ID_MODE_OPEN_RIGHT), std::vector<UINT>{ID_MODE_NORMAL});
}

TEST_F(ZoomCommand, MedianAndMeanOfTheShownPictures)
{
    const fvt::CTargets& targets = View().GetShownTargets();
    ASSERT_EQ(targets.size(), 27u);
    // Without ticks, so that the load pool does not read the sizes again.
    const auto ratioOf = [&](UINT id) {
        EXPECT_TRUE(Bed().m_table.Route(id));
        return Bed().m_setting.Layout.Ratio;
    };
    // Drops the infos from index count on, which takes those pictures out of the median and the
    // mean.
    const auto keepInfo = [&](size_t count) {
        for (size_t i = count; i < targets.size(); ++i)
            targets[i]->m_imgCache.m_info.reset();
    };
    SetInfo(targets[0], 20, 40);
    SetInfo(targets[1], 40, 40);
    SetInfo(targets[2], 80, 40);
    keepInfo(3);
    // The ratios are 0.5, 1 and 2: the middle one is 1, and the mean is (0.5 + 1 + 2) / 3 = 3.5 /
    // 3.
    EXPECT_DOUBLE_EQ(ratioOf(ID_RATIO_MEDIAN), 1.0);
    EXPECT_DOUBLE_EQ(ratioOf(ID_RATIO_MEAN), 3.5 / 3);
    EXPECT_EQ(Bed().m_setting.Layout.RatioType, ::RatioType::Mean);
    // A width of 0 takes the picture out of the count. Kept in as a ratio of 0, it would make the
    // median of 0, 0.5 and 2 come out as 0.5.
    SetInfo(targets[1], 0, 40);
    EXPECT_DOUBLE_EQ(ratioOf(ID_RATIO_MEDIAN), 2.0) << "the upper of two middle values";
    // With no picture left to measure, both commands fall back to 1.0.
    keepInfo(0);
    EXPECT_DOUBLE_EQ(ratioOf(ID_RATIO_MEDIAN), 1.0);
    EXPECT_DOUBLE_EQ(ratioOf(ID_RATIO_MEAN), 1.0);
    EXPECT_DOUBLE_EQ(ratioOf(ID_RATIO_16X9), 16.0 / 9);
    // The ticks may run now that no check depends on the planted sizes any more; they bring the
    // last ratio into the layout.
    EXPECT_TRUE(Bed().Settle());
    EXPECT_DOUBLE_EQ(Layout().m_ratio, 16.0 / 9);

    CFrameUI ui;
    Bed().m_table.UpdateRangeUI(ID_RATIO_MEDIAN, ui);
    EXPECT_EQ(ui.Marked(ID_RATIO_MEDIAN, ID_RATIO_9X16), std::vector<UINT>{ID_RATIO_16X9});
}

TEST_F(ZoomCommand, TheCustomRatioPreviewsAndCancelRestores)
{
    Bed().Run(ID_RATIO_1X1);
    std::vector<double> previews;
    // Captured by reference below, so setting it to IDOK later changes what the same runner
    // returns.
    INT_PTR answer = IDCANCEL;
    // Reports two values the way a user trying them out would, and reads the layout after each one
    // while the dialog call is still running. It leaves ratio at 0.5 whatever the answer, so the
    // answer alone decides whether that value is kept.
    CCustomRatioScope scope([&](HWND, const CSimpleFontSetting&, double& ratio, const std::function<void(double)>& changed) {
        EXPECT_DOUBLE_EQ(ratio, 1.0) << "the grid's ratio";
        for (const double value : {2.0, 0.5}) {
            ratio = value;
            changed(value);
            EXPECT_TRUE(Bed().Settle());
            previews.push_back(Layout().m_ratio);
        }
        return answer;
    });
    Bed().Run(ID_RATIO_CUSTOM);
    EXPECT_EQ(previews, (std::vector<double>{2.0, 0.5}));
    // The last preview left the layout at 0.5, so 1.0 here means that cancelling put the old ratio
    // back.
    EXPECT_DOUBLE_EQ(Layout().m_ratio, 1.0);
    EXPECT_EQ(Bed().m_setting.Layout.RatioType, ::RatioType::Fixed_1x1);
    EXPECT_DOUBLE_EQ(Bed().m_setting.Layout.CustomRatio, 1.0);

    answer = IDOK;
    previews.clear();
    Bed().Run(ID_RATIO_CUSTOM);
    EXPECT_DOUBLE_EQ(Layout().m_ratio, 0.5);
    EXPECT_EQ(Bed().m_setting.Layout.RatioType, ::RatioType::Custom);
    EXPECT_DOUBLE_EQ(Bed().m_setting.Layout.CustomRatio, 0.5);
    EXPECT_DOUBLE_EQ(Bed().m_setting.Layout.Ratio, 0.5);
}

TEST_F(ZoomCommand, WithoutTheDialogTheCustomRatioChangesNothing)
{
    Bed().Run(ID_RATIO_1X1);
    // With an empty runner the id is still routed, as Run expects, but the ratio and its type stay
    // as ID_RATIO_1X1 set them.
    CCustomRatioScope scope(nullptr);
    Bed().Run(ID_RATIO_CUSTOM);
    EXPECT_DOUBLE_EQ(Layout().m_ratio, 1.0);
    EXPECT_EQ(Bed().m_setting.Layout.RatioType, ::RatioType::Fixed_1x1);
}

TEST_F(ZoomCommand, AsRatioTakesTheTargetsProportions)
{
    const fvt::CTargets& targets = View().GetShownTargets();
    // 80 / 40 = 2.0. Planted again because the median test drops the infos of these shared
    // targets.
    SetInfo(targets[2], 80, 40);
    targets[2]->m_selectNo = 1;
    Bed().Run(ID_AS_RATIO);
    EXPECT_DOUBLE_EQ(Bed().m_setting.Layout.Ratio, 2.0);
    EXPECT_DOUBLE_EQ(Bed().m_setting.Layout.CustomRatio, 2.0);
    EXPECT_EQ(Bed().m_setting.Layout.RatioType, ::RatioType::Custom);
    EXPECT_DOUBLE_EQ(Layout().m_ratio, 2.0);

    // A picture 0 high gives no ratio: 1.0, never an infinite one.
    SetInfo(targets[2], 80, 0);
    Bed().Run(ID_AS_RATIO);
    EXPECT_DOUBLE_EQ(Bed().m_setting.Layout.Ratio, 1.0);
    EXPECT_DOUBLE_EQ(Bed().m_setting.Layout.CustomRatio, 1.0);

    // Selected off the page: no cell centre to keep in place.
    targets[2]->m_selectNo = -1;
    targets[26]->m_selectNo = 1;
    // 40 / 20 = 2.0 differs from the 1.0 of the step before, so the check fails if the command
    // does nothing.
    SetInfo(targets[26], 40, 20);
    Bed().Run(ID_AS_RATIO);
    EXPECT_DOUBLE_EQ(Layout().m_ratio, 2.0);
    // The targets belong to the shared bed, so a selection left here would reach the tests that
    // run later.
    targets[26]->m_selectNo = -1;
}
