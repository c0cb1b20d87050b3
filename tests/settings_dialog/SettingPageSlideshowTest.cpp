/*
 * Drives the slideshow settings page in a live sheet and checks both what its controls show and
 * what the dialog writes to m_working. A test may first set up m_current, then queues steps on
 * m_driver and calls Run, which blocks until a step presses OK. The steps store what they see in
 * locals captured by reference, and these are compared once Run has returned. Errors raised by the
 * direction buttons go to a sink instead of a message box, so their ids can be checked in order.
 */
#include "resources/strings/commands.h"
#include "resources/strings/settings.h"
#include "settings_dialog/SettingPageSlideshow.h"

#include "settings/Setting.h"
#include "settings_dialog/SettingDlgRunner.h"
#include "settings_dialog/SheetTesting.h"
#include "support/RecordingMsg.h"
#include "uikit/messages/Msg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fvt_test;

namespace {

constexpr int kClearId = IDC_SLIDESHOW_CLEAR;
constexpr int kDeleteId = IDC_SLIDESHOW_DELETE;
constexpr int kForwardId = IDC_SLIDESHOW_ADD_FORWARD;
constexpr int kUpId = IDC_SLIDESHOW_ADD_UP;
constexpr int kDownId = IDC_SLIDESHOW_ADD_DOWN;
constexpr int kForwardUpId = IDC_SLIDESHOW_ADD_FORWARD_UP;
constexpr int kSpeedTypeId = IDC_SLIDESHOW_SPEED_TYPE;
constexpr int kScrollSpeedId = IDC_SLIDESHOW_SCROLL_SPEED;
constexpr int kScrollTimeId = IDC_SLIDESHOW_SCROLL_TIME;
constexpr int kLoopOnMovieId = IDC_SLIDESHOW_LOOP_ON_MOVIE;

// Records the errors the direction buttons show, without a window.
class CErrorSink : public ::CMsg
{
public:
    int ShowError(const CSimpleErr& err) override
    {
        // Ids are kept in the order they arrive, so a test can match a whole run of refusals.
        m_errors.push_back(err.m_id);
        // Answers as if OK had been pressed, so the code that reported the error carries on
        // without waiting for a user.
        return IDOK;
    }

    std::vector<UINT> m_errors;
};

// The click of a page button, handled before it returns.
void ClickNow(HWND page, int id)
{
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
}

class SlideshowPage : public testing::Test, protected CSheetBed
{
protected:
    // The page's commands take the sink when the sheet builds them.
    SlideshowPage() : m_sinkScope(&m_sink) {}

    INT_PTR Run() { return fvt::RunSettingDialog({.startPage = kSlideshowPage}, *m_current, *m_working); }

    CErrorSink m_sink;
    // Declared after m_sink, so it is destroyed first and the sink outlives the scope that points
    // at it.
    CMsgSinkScope m_sinkScope;
};

}  // namespace

TEST_F(SlideshowPage, DirectionButtonsEditTheText)
{
    struct Case
    {
        const wchar_t* before;
        std::vector<int> buttons;
        std::vector<std::wstring> after;
    };
    // A separator is added where one is missing: "D" plus forward-up gives "D|FU", an empty text
    // gives just "D", and "D|F|" gains only "U". Delete drops the last direction, so "FD|BU"
    // becomes "FD" and then empty. A refused press leaves the text as it was and still has its
    // entry in after.
    const Case cases[] = {
        {L"D", {kForwardUpId}, {L"D|FU"}},
        {L"", {kDownId}, {L"D"}},
        {L"D|F|", {kUpId}, {L"D|F|U"}},
        {L"FD|BU", {kDeleteId, kDeleteId, kDeleteId}, {L"FD", L"", L""}},
        {L"D|F", {kForwardId}, {L"D|F"}},
        {L"F|D", {kClearId, kClearId}, {L"", L""}},
    };
    std::vector<std::wstring> texts;
    std::vector<std::wstring> records;
    LRESULT presetSelection = -1;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        for (const Case& c : cases) {
            Retype(ComboEdit(page, kDirsId), c.before);
            for (const int button : c.buttons) {
                ClickNow(page, button);
                texts.push_back(WindowText(::GetDlgItem(page, kDirsId)));
            }
            if (std::wstring(c.before) == L"D|F|")
                presetSelection = ComboSelection(page, kDirsId);
        }
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    std::vector<std::wstring> expected;
    for (const Case& c : cases)
        expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(texts, expected);
    // "D|F|U" is the third preset.
    EXPECT_EQ(presetSelection, 2);
    // Three presses are refused, in case order: the third Delete, on an empty text, Forward after
    // "D|F", and the second Clear, on an empty text.
    EXPECT_EQ(m_sink.m_errors,
              (std::vector<UINT>{IDS_INVALID_DATA_FORMAT, IDS_SAME_SCROLL_DIRECTION_TWICE, IDS_INVALID_DATA_FORMAT}));
    // The last case leaves the field empty, and OK stores that.
    EXPECT_EQ(m_working->Play.AutoScrollDirsString, L"");
}

TEST_F(SlideshowPage, TheSpeedTypeEnablesItsNumberAndKeepsTheOtherFlags)
{
    // Both mode bits: no entry, the enabling as the resource has it.
    m_current->Play.AutoScrollFlags = 3 | fvt::AutoScrollFlags::LoopOnMovie;
    LRESULT loadedSelection = 0;
    std::vector<std::pair<bool, bool>> enabling;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        // Each pair is (time enabled, speed enabled) at the moment of the call.
        const auto record = [&] { enabling.emplace_back(IsEnabled(page, kScrollTimeId), IsEnabled(page, kScrollSpeedId)); };
        loadedSelection = ComboSelection(page, kSpeedTypeId);
        record();
        PickComboItem(page, kSpeedTypeId, 0);
        record();
        PickComboItem(page, kSpeedTypeId, 1);
        record();
        // Auto-scroll divides by the scroll time: 0 is refused.
        Retype(ComboEdit(page, kScrollTimeId), L"0");
        // This disables the time field while it still shows the refused 0, which must not reach
        // the record: AutoScrollTime is expected to keep its default.
        PickComboItem(page, kSpeedTypeId, 2);
        record();
        Retype(ComboEdit(page, kScrollSpeedId), L"420");
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(sheet, IDOK); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(loadedSelection, -1);
    const std::vector<std::pair<bool, bool>> expected{{true, true}, {false, false}, {true, false}, {false, true}};
    EXPECT_EQ(enabling, expected);
    // The entry's index replaces the mode bits, 3 becoming 2, while LoopOnMovie stays set.
    EXPECT_EQ(m_working->Play.AutoScrollFlags, 2u | fvt::AutoScrollFlags::LoopOnMovie);
    EXPECT_EQ(m_working->Play.AutoScrollSpeed, 420u);
    EXPECT_EQ(m_working->Play.AutoScrollTime, CPlaySetting().AutoScrollTime);
}

TEST_F(SlideshowPage, TheMovieBoxChangesOnlyItsBit)
{
    // The box starts checked beside one other bit, so the click has to clear LoopOnMovie and leave
    // UseAutoScrollSpeed alone.
    m_current->Play.AutoScrollFlags = fvt::AutoScrollFlags::UseAutoScrollSpeed | fvt::AutoScrollFlags::LoopOnMovie;
    m_current->Play.SlideshowTime = 4000;
    m_current->Play.Loop = true;
    bool loadedCheck = false;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        loadedCheck = IsChecked(page, kLoopOnMovieId);
        Click(page, kLoopOnMovieId);
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_TRUE(loadedCheck);
    EXPECT_EQ(m_working->Play.AutoScrollFlags, fvt::AutoScrollFlags::UseAutoScrollSpeed);
    // Not on the page: passed through.
    EXPECT_EQ(m_working->Play.SlideshowTime, 4000u);
    EXPECT_TRUE(m_working->Play.Loop);
}
