#include "commands/slideshow/CommandScrollDirs.h"
#include "resources/strings/commands.h"
#include "resources/strings/settings.h"
#include "support/ScriptedMsg.h"

#include "settings/PlaySetting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fvt::ScrollDir;

// The Slideshow page as the commands see it: a working record and a real
// direction box with two list items.
class CScrollDirsPage : public fvt::IScrollDirsPage
{
public:
    // CBS_DROPDOWN gives the box an edit field, so it can show a text that is not in its list. The
    // items get the indices 0 for "D|F" and 1 for "U", which the selection checks rely on.
    CScrollDirsPage()
    {
        m_box = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_POPUP | CBS_DROPDOWN, 0, 0, 200, 200, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
        for (const wchar_t* item : {L"D|F", L"U"})
            ::SendMessageW(m_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    ~CScrollDirsPage() { ::DestroyWindow(m_box); }
    // A copy would hold the same window handle and destroy it a second time.
    CScrollDirsPage(const CScrollDirsPage&) = delete;
    CScrollDirsPage& operator=(const CScrollDirsPage&) = delete;

    CPlaySetting& GetWorkingPlay() override { return m_play; }
    HWND GetScrollDirsBox() const override { return m_box; }

    std::wstring BoxText() const
    {
        wchar_t text[64] = {};
        ::GetWindowTextW(m_box, text, 64);
        return text;
    }
    // CB_GETCURSEL gives -1 when no list item is selected.
    LRESULT Selection() const { return ::SendMessageW(m_box, CB_GETCURSEL, 0, 0); }

    CPlaySetting m_play;
    HWND m_box = nullptr;
};

class ScrollDirsCommands : public ::testing::Test
{
protected:
    // Sets the record alone and leaves the box as it is, so a matching box text afterwards must
    // come from the command.
    void Given(const std::wstring& text) { m_page.m_play.SetAutoScrollDirs(text); }
    void Add(DWORD dirs)
    {
        fvt::CCommandAutoScrollDirsAdd command(&m_msg, m_page, dirs);
        command.Exec(true, false);
    }
    std::wstring Text() const { return m_page.m_play.AutoScrollDirsString; }

    fvt_test::CScriptedMsg m_msg;
    CScrollDirsPage m_page;
};

// A separator is added only where one is missing: "D|F| " already ends in one and becomes
// "D|F|BU", and an empty text gets none. The second case ends in a fullwidth bar, an ideographic
// space and a tab, which come out as a single plain bar.
TEST_F(ScrollDirsCommands, AddAppendsAStepAfterTheTrailingBlanks)
{
    ASSERT_NE(nullptr, m_page.m_box);
    const struct {
        const wchar_t* before;
        DWORD dirs;
        const wchar_t* after;
    } cases[] = {
        {L"D|F| ", ScrollDir::B | ScrollDir::U, L"D|F|BU"},
        {L"D\xFF5C\x3000\t", ScrollDir::F | ScrollDir::U, L"D|FU"},
        {L"", ScrollDir::D, L"D"},
    };
    for (const auto& c : cases) {
        Given(c.before);
        Add(c.dirs);
        EXPECT_EQ(c.after, Text()) << c.after;
        EXPECT_EQ(c.after, m_page.BoxText());
        EXPECT_EQ(-1, m_page.Selection());
    }
    // The last case left "D", so the parsed steps must have followed the text.
    EXPECT_EQ(fvt::CScrollSteps{ScrollDir::D}, m_page.m_play.GetAutoScrollDirs());
    EXPECT_TRUE(m_msg.m_errors.empty());
}

// "D" plus F gives "D|F", which is item 0 of the box.
TEST_F(ScrollDirsCommands, AResultInTheListSelectsItsItem)
{
    Given(L"D");
    Add(ScrollDir::F);
    EXPECT_EQ(L"D|F", Text());
    EXPECT_EQ(0, m_page.Selection());
    EXPECT_EQ((fvt::CScrollSteps{ScrollDir::D, ScrollDir::F}), m_page.m_play.GetAutoScrollDirs());
}

TEST_F(ScrollDirsCommands, AnInvalidResultLeavesTheRecord)
{
    const struct {
        const wchar_t* before;
        DWORD dirs;
        UINT error;
    } cases[] = {
        {L"L", ScrollDir::F, IDS_SCROLL_FB_WITH_LR},
        {L"U", ScrollDir::D | ScrollDir::U, IDS_OPPOSITE_SCROLL_CHARACTERS},
        // BD after D goes down twice in a row: the checker refuses what the
        // slideshow page would refuse if typed.
        {L"D|F| ", ScrollDir::B | ScrollDir::D, IDS_SAME_SCROLL_DIRECTION_TWICE},
    };
    for (const auto& c : cases) {
        m_msg.Clear();
        Given(c.before);
        // Taken before the command runs, so the parsed steps can be compared as well as the text.
        // The text must even keep its trailing blank.
        const fvt::CScrollSteps steps = m_page.m_play.GetAutoScrollDirs();
        Add(c.dirs);
        EXPECT_EQ(std::vector<UINT>{c.error}, m_msg.m_errors) << c.before;
        EXPECT_EQ(c.before, Text());
        EXPECT_EQ(steps, m_page.m_play.GetAutoScrollDirs()) << c.before;
    }
}

TEST_F(ScrollDirsCommands, DeleteRemovesTheLastStep)
{
    fvt::CCommandAutoScrollDirsDelete command(&m_msg, m_page);
    // The last literal is split because D is a hex digit and would otherwise be read as part of
    // the escape.
    for (const auto& [before, after] : {std::pair{L"D|F|BD", L"D|F"}, std::pair{L"D", L""}, std::pair{L"U\xFF5C" L"D", L"U"}}) {
        Given(before);
        command.Exec(true, false);
        EXPECT_EQ(after, Text()) << before;
        EXPECT_EQ(after, m_page.BoxText()) << before;
    }
    // The last case left "U", which is item 1.
    EXPECT_EQ(1, m_page.Selection());
    EXPECT_TRUE(m_msg.m_errors.empty());
}

TEST_F(ScrollDirsCommands, ClearEmptiesTheText)
{
    Given(L"D|F");
    fvt::CCommandAutoScrollDirsClear command(&m_msg, m_page);
    EXPECT_TRUE(command.CanExec());
    command.Exec(true, false);
    EXPECT_EQ(L"", Text());
    EXPECT_TRUE(m_page.m_play.GetAutoScrollDirs().empty());
}

// CanExec already says no, yet Exec is called all the same: each command must then report invalid
// data by itself and leave the text empty.
TEST_F(ScrollDirsCommands, ClearAndDeleteOnAnEmptyTextAreInvalid)
{
    Given(L"");
    fvt::CCommandAutoScrollDirsClear clear(&m_msg, m_page);
    fvt::CCommandAutoScrollDirsDelete remove(&m_msg, m_page);
    EXPECT_FALSE(clear.CanExec());
    EXPECT_FALSE(remove.CanExec());
    clear.Exec(true, false);
    remove.Exec(true, false);
    EXPECT_EQ((std::vector<UINT>{IDS_INVALID_DATA_FORMAT, IDS_INVALID_DATA_FORMAT}), m_msg.m_errors);
    EXPECT_EQ(L"", Text());
}

}  // namespace
