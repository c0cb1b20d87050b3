/*
 * Runs the loupe commands on a bed with four 40 x 30 pictures and checks the loupe setting, the
 * popup text, the menu marks and the number of change notifications. The bed is built once and
 * shared by the suite, so SetUp puts the loupe setting, the right-button flag and the counter back
 * before a test begins. The settings dialog is replaced by a scripted runner for as long as its
 * scope object lives.
 */
#include "ViewCommandBed.h"
#include "app/CommandSlots.h"

#include "foundation/ScopedListener.h"
#include "resources/CommandIds.h"
#include "settings/SettingEnums.h"
#include "view/ActionSetting.h"

#include <gtest/gtest.h>


using commands_test::CViewCommandBed;

namespace {

using CLoupeDialogScope = commands_test::CDialogRunnerScope<fvt::LoupeDialogRunner, &fvt::CDialogRunners::loupe>;
using commands_test::CFrameUI;

class LoupeCommand : public ::testing::Test
{
protected:
    // gtest calls this before it constructs the first fixture object. m_listener depends on that,
    // because its initializer already reaches into the bed.
    static void SetUpTestSuite() { s_bed = std::make_unique<CViewCommandBed>(std::vector<SIZE>(4, SIZE{40, 30})); }
    static void TearDownTestSuite() { s_bed.reset(); }
    void SetUp() override
    {
        Loupe() = fvt::CLoupeSetting();
        Bed().m_frame->m_rightButtonMenuCommand = false;
        m_fired = 0;
    }

    static CViewCommandBed& Bed() { return *s_bed; }
    static fvt::CLoupeSetting& Loupe() { return s_bed->m_setting.Loupe; }
    static bool Shown() { return (Loupe().Flags & fvt::LoupeFlags::Show) != 0; }

    int m_fired = 0;
    // Declared after m_fired, so the listener is destroyed before the counter it writes to.
    CScopedListener m_listener{&Bed().m_manager.m_loupeListeners, [this] { ++m_fired; }};

    static inline std::unique_ptr<CViewCommandBed> s_bed;
};

}  // namespace

TEST_F(LoupeCommand, TheLeftButtonTogglesTheRightOpensTheDialog)
{
    Bed().Run(ID_SHOW_LOUPE);
    EXPECT_TRUE(Shown());
    Bed().Run(ID_SHOW_LOUPE);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_fired, 2);

    INT_PTR answer = IDCANCEL;
    std::vector<double> previews;
    // The runner edits the record, reports it through changed and notes the rate the setting then
    // holds, which shows that a preview reaches the live setting. It captures answer by reference,
    // so the same runner serves Cancel and OK.
    CLoupeDialogScope scope([&](HWND, const CSimpleFontSetting&, fvt::CLoupeSetting& record,
                                const std::function<void(const fvt::CLoupeSetting&)>& changed) {
        EXPECT_TRUE(record.Flags & fvt::LoupeFlags::Show) << "shown before the dialog opens";
        record.Rate = 3.0;
        record.Size = {500, 200};
        changed(record);
        previews.push_back(Loupe().Rate);
        return answer;
    });
    Bed().m_frame->m_rightButtonMenuCommand = true;
    Bed().Run(ID_SHOW_LOUPE);
    EXPECT_EQ(previews, std::vector<double>{3.0});
    EXPECT_TRUE(Shown()) << "Cancel keeps the loupe shown";
    // Cancel brings back the values SetUp left, 1.0 and 300, not the previewed 3.0 and 500.
    EXPECT_EQ(Loupe().Rate, 1.0);
    EXPECT_EQ(Loupe().Size.cx, 300);
    // The two toggles above fired twice; this run adds three.
    EXPECT_EQ(m_fired, 5) << "shown, previewed, restored";

    answer = IDOK;
    Bed().Run(ID_SHOW_LOUPE);
    EXPECT_TRUE(Shown()) << "the right button never hides it";
    EXPECT_EQ(Loupe().Rate, 3.0);

    // The play panel's slot opens the dialog whatever the button.
    Bed().m_frame->m_rightButtonMenuCommand = false;
    answer = IDCANCEL;
    previews.clear();
    EXPECT_TRUE(Bed().m_table.RunSlot(fvt::kLoupeSettingsSlot));
    EXPECT_EQ(previews.size(), 1u);
}

TEST_F(LoupeCommand, WithoutTheDialogTheSettingsComeBackShown)
{
    // An empty runner ends as Cancel does: the loupe is shown and the earlier rate stays.
    CLoupeDialogScope scope(nullptr);
    Loupe().Rate = 2.0;
    Bed().m_frame->m_rightButtonMenuCommand = true;
    Bed().Run(ID_SHOW_LOUPE);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Loupe().Rate, 2.0);
}

TEST_F(LoupeCommand, RateAndSizeStepsTurnTheLoupeOn)
{
    struct Case
    {
        double rate;
        UINT id;
        double expected;  // 0: disabled
    };
    // A step goes to the neighbouring rate, so 1.2 becomes 1.5 or 1.0. At the ends, 10 and 0.1,
    // the command is disabled. ID_LOUPE_RATE_1_8 sets 1 / 8 = 0.125 directly.
    const Case rates[] = {
        {1.2, ID_LOUPE_RATE_IN, 1.5}, {1.2, ID_LOUPE_RATE_OUT, 1.0}, {10, ID_LOUPE_RATE_IN, 0},
        {0.1, ID_LOUPE_RATE_OUT, 0},  {1.0, ID_LOUPE_RATE_1_8, 0.125},
    };
    for (const Case& c : rates) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.id);
        // The loupe starts hidden again in each pass, so Shown() below proves that this very
        // command turned it on.
        Loupe() = fvt::CLoupeSetting();
        Loupe().Rate = c.rate;
        EXPECT_EQ(Bed().Probe(c.id), c.expected != 0);
        if (c.expected != 0) {
            Bed().Run(c.id);
            EXPECT_DOUBLE_EQ(Loupe().Rate, c.expected);
            EXPECT_TRUE(Shown());
        }
    }
    // This is the text of the last case, 0.125.
    EXPECT_EQ(Bed().PopupText(), L"12.5%");

    Loupe().Flags = fvt::LoupeFlags::UseHeight;
    Loupe().Size = {320, 240};
    Bed().Run(ID_LOUPE_SIZE_400);
    // UseHeight keeps the proportions: 400 * 240 / 320 = 300.
    EXPECT_EQ(Loupe().Size.cx, 400);
    EXPECT_EQ(Loupe().Size.cy, 300);
    EXPECT_EQ(Bed().PopupText(), L"400 x 300");
    Loupe().Size = {320, 240};
    Bed().Run(ID_LOUPE_SIZE_IN);
    EXPECT_EQ(Loupe().Size.cx, 350);
    Loupe().Size = {320, 240};
    Bed().Run(ID_LOUPE_SIZE_OUT);
    EXPECT_EQ(Loupe().Size.cx, 300);
    Loupe().Size = {100, 100};
    EXPECT_FALSE(Bed().Probe(ID_LOUPE_SIZE_OUT));
    EXPECT_TRUE(Bed().Probe(ID_LOUPE_SIZE_IN));

    // Without UseHeight the height stays and the popup shows the width twice.
    Loupe().Flags = 0;
    Loupe().Size = {320, 240};
    Bed().Run(ID_LOUPE_SIZE_300);
    EXPECT_EQ(Loupe().Size.cy, 240);
    EXPECT_EQ(Bed().PopupText(), L"300 x 300");
    fvt::CLoupeSetting loupe;
    // The text is scaled by the DPI passed in: 300 * 144 / 96 = 450.
    EXPECT_EQ(fvt::SetLoupeWidth(loupe, 300, 144), L"450 x 450");
}

TEST_F(LoupeCommand, MarksFollowTheLoupeTheViewDraws)
{
    CFrameUI ui;
    // A range is updated through its first id. The marks come from this update, so it has to run
    // again after a further command.
    const auto update = [&] {
        for (const UINT first : {ID_SHOW_LOUPE, ID_LOUPE_RATE_1_10, ID_LOUPE_SIZE_100})
            Bed().m_table.UpdateRangeUI(first, ui);
    };
    const auto marked = [&](UINT id) { return ui.IsMarked(id); };
    Bed().Run(ID_LOUPE_RATE_2_1);
    Bed().Run(ID_LOUPE_SIZE_500);
    update();
    // ID_SHOW_LOUPE has not been run yet; choosing a rate and a size has already shown the loupe.
    EXPECT_TRUE(marked(ID_SHOW_LOUPE));
    EXPECT_TRUE(marked(ID_LOUPE_RATE_2_1));
    EXPECT_FALSE(marked(ID_LOUPE_RATE_1_1));
    EXPECT_TRUE(marked(ID_LOUPE_SIZE_500));
    EXPECT_FALSE(marked(ID_LOUPE_SIZE_300));
    Bed().Run(ID_SHOW_LOUPE);
    update();
    EXPECT_FALSE(marked(ID_SHOW_LOUPE));
}
