/*
 * Drives the slideshow, period and transition commands of a started program and checks that the
 * play panel, the settings and the menu marks agree. A command changes the panel or the settings,
 * and the marks catch up in the frame's idle handling, so the helpers run OnIdle before they read
 * a state. The wipe tests put lambdas in place of the wipe dialog to act as its user. The last
 * test plays a real slideshow past a page with an oversized animation.
 */
#include "commands/fixture/PictureTree.h"
#include "commands/fixture/ProgramBed.h"
#include "resources/CommandIds.h"

#include "app/CommandBar.h"
#include "app/DialogRunners.h"
#include "app/MainFrame.h"
#include "app/PlayPanel.h"
#include "commands/table/CommandTable.h"
#include "settings/Setting.h"
#include "uikit/menus/PopupMenu.h"
#include "document/ImgCache.h"
#include "imaging/DecoderFixtures.h"
#include "view/MainView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using commands_test::CProgramBed;

// The program bed, started, with the dialog runners put back afterwards.
class SlideshowCommands : public ::testing::Test
{
protected:
    // A failed start is fatal, so the test body does not run against a program that is not there.
    void SetUp() override { ASSERT_TRUE(m_bed.Start()); }
    void TearDown() override
    {
        // A test may end while the show is still playing; it is stopped before the bed is
        // destroyed.
        if (Panel().IsPlaying())
            Panel().SetPlayImage(false);
        // The runners are process-wide and the tests' lambdas capture locals by reference, so none
        // may stay installed after its test.
        fvt::GetDialogRunners() = m_previousRunners;
    }

    fvt::CPlayPanel& Panel() { return *m_bed.Frame().GetPlayPanel(); }
    // Returns the whole update-UI word for the id; Radio and Checked each pick one bit out of it.
    WORD State(UINT id)
    {
        m_bed.Frame().OnIdle();
        return m_bed.Frame().UIGetState(static_cast<int>(id));
    }
    bool Radio(UINT id) { return (State(id) & WTL::UPDUI_RADIO) != 0; }
    bool Checked(UINT id) { return (State(id) & WTL::UPDUI_CHECKED) != 0; }
    // Asks the panel's button window itself, so the button can be compared with the menu state
    // that Checked reads.
    bool ButtonChecked(UINT id)
    {
        m_bed.Frame().OnIdle();
        return ::SendMessageW(::GetDlgItem(Panel().m_hWnd, static_cast<int>(id)), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    void ChooseWithRightButton(UINT id)
    {
        // The command id does not say which button chose it, so the popup menu's flag has to be
        // set before the command runs.
        m_bed.Frame().GetCommandBar()->GetPopupMenu()->m_rightButtonChosen = true;
        m_bed.Command(id);
    }

    CProgramBed m_bed;
    // Copied when the fixture is constructed, before a test can replace a runner.
    fvt::CDialogRunners m_previousRunners = fvt::GetDialogRunners();
};

TEST_F(SlideshowCommands, PlayTogglesAndTheMenuFollows)
{
    EXPECT_TRUE(Radio(ID_STOP));
    m_bed.Command(ID_PLAY);
    EXPECT_TRUE(Panel().IsPlaying());
    EXPECT_TRUE(Radio(ID_PLAY));
    EXPECT_FALSE(Radio(ID_STOP));
    m_bed.Command(ID_PLAY);
    EXPECT_FALSE(Panel().IsPlaying());
    EXPECT_TRUE(Radio(ID_STOP));
}

TEST_F(SlideshowCommands, StopWhileStoppedIsANoticeInTheViewsPopup)
{
    // The probe says the command is disabled, yet it is sent all the same: the refusal must show
    // in the view's popup and not as an error.
    EXPECT_FALSE(m_bed.Table().Probe(ID_STOP));
    m_bed.Msg().Clear();
    m_bed.Command(ID_STOP);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
    EXPECT_TRUE(::IsWindowVisible(m_bed.View().GetInstantMsg().m_hWnd));
    m_bed.Command(ID_PLAY);
    EXPECT_TRUE(m_bed.Table().Probe(ID_STOP));
    m_bed.Command(ID_STOP);
    EXPECT_FALSE(Panel().IsPlaying());
}

TEST_F(SlideshowCommands, LoopAndAutoSkipAreNeverBothMarked)
{
    // Goes from neither to loop, to auto skip, back to loop and to neither. Choosing one clears
    // the other, and choosing the marked one again clears it.
    m_bed.Command(ID_LOOP);
    EXPECT_TRUE(Checked(ID_LOOP));
    EXPECT_FALSE(Checked(ID_AUTO_SKIP));
    EXPECT_TRUE(ButtonChecked(ID_LOOP));
    m_bed.Command(ID_AUTO_SKIP);
    // The panel's own play data is checked as well, so a mark cannot change without the option
    // behind it.
    EXPECT_FALSE(Panel().GetPlay().Loop);
    EXPECT_FALSE(Checked(ID_LOOP));
    EXPECT_TRUE(Checked(ID_AUTO_SKIP));
    EXPECT_FALSE(ButtonChecked(ID_LOOP));
    EXPECT_TRUE(ButtonChecked(ID_AUTO_SKIP));
    m_bed.Command(ID_LOOP);
    EXPECT_FALSE(Panel().GetPlay().AutoSkip);
    EXPECT_TRUE(Checked(ID_LOOP));
    EXPECT_FALSE(Checked(ID_AUTO_SKIP));
    m_bed.Command(ID_LOOP);
    EXPECT_FALSE(Checked(ID_LOOP));
    EXPECT_FALSE(Checked(ID_AUTO_SKIP));
}

TEST_F(SlideshowCommands, ThePeriodEntriesMarkThePanelsPeriod)
{
    m_bed.Command(ID_SLIDESHOW_TIME_0);
    EXPECT_EQ(0u, Panel().GetPlay().SlideshowTime);
    // A time of 0 is kept as 0 in the play data, but the idle timer runs with a period of 1.
    EXPECT_EQ(1u, Panel().GetSlideShowIdle().GetPeriod());
    wchar_t text[32] = {};
    ::GetWindowTextW(Panel().m_timeCombo.m_hWnd, text, 32);
    // Compared as a number, so the box may show 0 or 0.0; text without a number would make stod
    // throw.
    EXPECT_EQ(0.0, std::stod(text)) << text;
    // Walks the whole id range, which relies on the period ids being consecutive, and expects
    // exactly one mark.
    for (UINT id = ID_SLIDESHOW_TIME_0; id <= ID_SLIDESHOW_TIME_300000; ++id)
        EXPECT_EQ(id == ID_SLIDESHOW_TIME_0, Radio(id)) << id;
    m_bed.Command(ID_SLIDESHOW_TIME_60000);
    EXPECT_EQ(60000u, Panel().GetPlay().SlideshowTime);
    EXPECT_TRUE(Radio(ID_SLIDESHOW_TIME_60000));
    // A period typed into the panel's box is in no entry.
    Panel().SetSlideshowTime(2500);
    // 2500 matches no entry, so the mark of the 60000 entry must go and no nearby entry may take
    // it.
    for (UINT id = ID_SLIDESHOW_TIME_0; id <= ID_SLIDESHOW_TIME_300000; ++id)
        EXPECT_FALSE(Radio(id)) << id;
}

TEST_F(SlideshowCommands, TheTransitionTimesFollowThePagePeriod)
{
    // Takes both ends of the id range that the loops below walk, and two values between them.
    const struct {
        UINT id;
        DWORD ms;
    } cases[] = {{ID_TRANSITION_TIME_100, 100},
                 {ID_TRANSITION_TIME_900, 900},
                 {ID_TRANSITION_TIME_1000, 1000},
                 {ID_TRANSITION_TIME_5000, 5000}};
    for (const auto& c : cases) {
        m_bed.Command(c.id);
        EXPECT_EQ(c.ms, m_bed.Setting().Motion.PagePeriod) << c.id;
        for (UINT id = ID_TRANSITION_TIME_100; id <= ID_TRANSITION_TIME_5000; ++id)
            EXPECT_EQ(id == c.id, Radio(id)) << c.id << " " << id;
    }
    // Written straight into the settings without a command, so the marks have to come from the
    // value and not from the last entry chosen.
    m_bed.Setting().Motion.PagePeriod = 1500;
    for (UINT id = ID_TRANSITION_TIME_100; id <= ID_TRANSITION_TIME_5000; ++id)
        EXPECT_FALSE(Radio(id)) << id;
}

TEST_F(SlideshowCommands, TheTransitionKindsInMenuOrder)
{
    // The position in the array is the offset from ID_TRANSITION_NONE: offset 3 must choose Fade.
    // A kind added or moved in the menu needs the same change here and in the loop's 9.
    const ::TransitionType kinds[] = {
        ::TransitionType::None,       ::TransitionType::Random, ::TransitionType::Overlap,
        ::TransitionType::Fade,       ::TransitionType::CustomFade, ::TransitionType::Scroll,
        ::TransitionType::Wipe,       ::TransitionType::MonoFade, ::TransitionType::RippleFade};
    for (UINT i = 0; i < 9; ++i) {
        m_bed.Command(ID_TRANSITION_NONE + i);
        EXPECT_EQ(kinds[i], m_bed.Setting().Motion.Transition) << i;
        for (UINT id = ID_TRANSITION_NONE; id <= ID_TRANSITION_RIPPLE_FADE; ++id)
            EXPECT_EQ(id == ID_TRANSITION_NONE + i, Radio(id)) << i << " " << id;
    }
}

TEST_F(SlideshowCommands, WipeWithTheLeftButtonOnlySwitches)
{
    // Counts the dialog's runs; a plain choice must switch the transition and leave the count at
    // 0.
    int runs = 0;
    fvt::GetDialogRunners().wipe = [&](HWND, const CSimpleFontSetting&, fvt::CWipeSetting&,
                                       const std::function<void(const fvt::CWipeSetting&)>&) -> INT_PTR {
        ++runs;
        return IDOK;
    };
    m_bed.Command(ID_TRANSITION_WIPE);
    EXPECT_EQ(::TransitionType::Wipe, m_bed.Setting().Motion.Transition);
    EXPECT_EQ(0, runs);
}

TEST_F(SlideshowCommands, WipeRightClickedPreviewsLiveAndCancelRestores)
{
    // Starts from a kind other than Wipe, so that both the switch during the preview and the
    // return after Cancel can be seen.
    m_bed.Setting().Motion.Transition = ::TransitionType::Fade;
    const fvt::CWipeSetting before = m_bed.Setting().Motion.Wipe;
    std::vector<int> seen;
    fvt::GetDialogRunners().wipe = [&](HWND, const CSimpleFontSetting&, fvt::CWipeSetting& wipe,
                                       const std::function<void(const fvt::CWipeSetting&)>& changed) -> INT_PTR {
        // Plays a user who moves the start to 45 and then to 90. The setting is read right after
        // each change, while the dialog is still open, so a value applied on closing would come
        // too late.
        for (int start : {45, 90}) {
            wipe.Start = start;
            changed(wipe);
            seen.push_back(m_bed.Setting().Motion.Wipe.Start);
        }
        // The kind is Wipe already while the dialog runs, although Cancel takes it back to Fade
        // afterwards.
        EXPECT_EQ(::TransitionType::Wipe, m_bed.Setting().Motion.Transition);
        return IDCANCEL;
    };
    ChooseWithRightButton(ID_TRANSITION_WIPE);
    EXPECT_EQ((std::vector<int>{45, 90}), seen);
    EXPECT_EQ(::TransitionType::Fade, m_bed.Setting().Motion.Transition);
    // Cancel must undo the wipe's values as well as the kind, even though the preview had already
    // written 90 into the settings.
    EXPECT_EQ(before.Start, m_bed.Setting().Motion.Wipe.Start);
}

TEST_F(SlideshowCommands, WipeRightClickedKeepsTheChangesOnOk)
{
    fvt::GetDialogRunners().wipe = [&](HWND, const CSimpleFontSetting&, fvt::CWipeSetting& wipe,
                                       const std::function<void(const fvt::CWipeSetting&)>& changed) -> INT_PTR {
        // The change goes through the same callback as a preview; the OK result is what makes it
        // stay.
        wipe.Power = 3;
        changed(wipe);
        return IDOK;
    };
    ChooseWithRightButton(ID_TRANSITION_WIPE);
    EXPECT_EQ(::TransitionType::Wipe, m_bed.Setting().Motion.Transition);
    EXPECT_EQ(3, m_bed.Setting().Motion.Wipe.Power);
}

TEST_F(SlideshowCommands, WipeRightClickedWithoutItsDialogRestoresSilently)
{
    // With no runner to call, the outcome is that of a cancelled dialog: the former kind stays and
    // no error is shown.
    fvt::GetDialogRunners().wipe = nullptr;
    m_bed.Setting().Motion.Transition = ::TransitionType::Fade;
    m_bed.Msg().Clear();
    ChooseWithRightButton(ID_TRANSITION_WIPE);
    EXPECT_EQ(::TransitionType::Fade, m_bed.Setting().Motion.Transition);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

// An animation whose frames no memory could hold stays on its first frame;
// a page that shows one is loaded once that frame is, and the slideshow goes
// on to the next page.
TEST_F(SlideshowCommands, APageWithAnAnimationTooLargeForMemoryAdvances)
{
    // 4,000 frames of a 4,000 x 4,000 screen: 256 GB, far beyond what one
    // shown animation may take on any machine this runs on.
    fvt_test::CGifBuilder gif;
    // Each frame carries a single pixel, so the file stays small, while a full 32-bit screen takes
    // 4,000 x 4,000 x 4 bytes, or 64 MB. 4,000 of them make the 256 GB.
    gif.Header(4000, 4000).Netscape(0);
    for (int i = 0; i < 4000; ++i)
        gif.GraphicControl(1, 10).Image(0, 0, 1, 1);
    const std::wstring folder = m_bed.Root() + L"\\held";
    // The pictures are there to fill later pages; without a second page the show would have
    // nowhere to go.
    commands_test::WritePictures(folder, 40);
    {
        // The block closes the stream, so the GIF is completely written before the folder is
        // opened.
        std::ofstream out(std::filesystem::path(folder) / L"a.gif", std::ios::binary);
        out << gif.Trailer().Bytes();
    }
    m_bed.OpenAddress(folder);
    // The animation has to be target 0, as the checks at the end look it up by that index.
    ASSERT_EQ(L"a.gif", m_bed.FirstName());
    // The view must come to rest although the remaining frames are not held; a page that waited
    // for them would never become idle.
    ASSERT_TRUE(m_bed.WaitViewIdle());
    const fvt::CLayoutPtr first = m_bed.View().GetLayout();
    ASSERT_TRUE(first);
    ASSERT_EQ(0, first->m_first);

    m_bed.Setting().Motion.Transition = ::TransitionType::None;
    Panel().SetSlideshowTime(200);
    m_bed.Command(ID_PLAY);
    // The first target's index rises above 0 when a later page is shown. The 60 seconds are a
    // limit for slow machines; the period itself is 200 ms.
    EXPECT_TRUE(CProgramBed::WaitFor([&] { return m_bed.View().GetLayout()->m_first > 0; }, std::chrono::seconds(60)));
    const CImgCacheSet& held = m_bed.View().GetShownTargets().at(0)->m_imgCache;
    // After the page has been left, the animation is still marked as held and its first frame is
    // still there.
    EXPECT_TRUE(held.m_held);
    EXPECT_TRUE(held.m_resized.HasFrame(0));
}

}  // namespace
