/*
 * Checks the wheel and cursor settings page at three levels: the table that maps a wheel sense to
 * a track bar position, the controls in a live sheet, and Load and Store without a window. The
 * sheet tests set fields in m_current, queue steps on m_driver and call Run, which blocks until a
 * step presses OK; the results are then read from m_working. The sense has two controls, a combo
 * and a track bar, and a change to either must show in the other.
 */
#include "settings_dialog/SettingPageUI.h"

#include "settings/Setting.h"
#include "settings_dialog/SettingDlgRunner.h"
#include "settings_dialog/SheetTesting.h"

#include <gtest/gtest.h>

#include <commctrl.h>

using namespace fvt_test;

namespace {

constexpr int kWheelPage = IDD_PAGE_UI;
constexpr int kWheelActionId = IDC_UI_WHEEL;
constexpr int kContextMenuWheelId = IDC_UI_MENU_WHEEL;
constexpr int kLoupeContextMenuWheelId = IDC_UI_LOUPE_MENU_WHEEL;
constexpr int kCoolTimeId = IDC_UI_COOL_TIME;
constexpr int kSenseId = IDC_UI_SENSE;
constexpr int kSenseBarId = IDC_UI_SENSE_BAR;
constexpr int kHideCursorId = IDC_UI_HIDE_CURSOR;

int BarPosition(HWND page)
{
    return static_cast<int>(::SendDlgItemMessageW(page, kSenseBarId, TBM_GETPOS, 0, 0));
}

// A drag of the thumb to position and its end, as the track bar reports them.
void DragBar(HWND page, int position)
{
    // TBM_SETPOS moves the thumb without notifying the parent, so the two WM_HSCROLL messages are
    // sent by hand. The first carries the position in its high word. Both are sent, not posted, so
    // the page has handled them when this returns.
    const HWND bar = ::GetDlgItem(page, kSenseBarId);
    ::SendMessageW(bar, TBM_SETPOS, TRUE, position);
    ::SendMessageW(page, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position), reinterpret_cast<LPARAM>(bar));
    ::SendMessageW(page, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(bar));
}

class WheelPage : public testing::Test, protected CSheetBed
{
protected:
    INT_PTR Run() { return fvt::RunSettingDialog({.startPage = kWheelPage}, *m_current, *m_working); }
};

}  // namespace

TEST(WheelSenseTable, StepsFromATenthToTwoInTenths)
{
    // The table is in thousandths: 20 steps from 100 to 2000, so index 4 holds 500, which the
    // combo shows as 0.5.
    const std::vector<int> table = fvt::MakeWheelSenseTable();
    ASSERT_EQ(table.size(), 20u);
    EXPECT_EQ(table.front(), 100);
    EXPECT_EQ(table[4], 500);
    EXPECT_EQ(table.back(), 2000);
}

TEST(WheelSenseTable, APositionIsTheFirstStepNotBelowTheSense)
{
    const std::vector<int> table = fvt::MakeWheelSenseTable();
    // A sense between two steps takes the upper one: 101 gives index 1 (200) and 1250 gives index
    // 12 (1300). Values outside the table are clamped to its ends, so 50 gives 0 and 2500 gives
    // 19.
    const struct {
        int sense;
        int position;
    } cases[] = {{50, 0}, {100, 0}, {101, 1}, {1000, 9}, {1250, 12}, {2000, 19}, {2500, 19}};
    for (const auto& c : cases)
        EXPECT_EQ(fvt::FindWheelSensePosition(table, c.sense), c.position) << c.sense;
}

TEST_F(WheelPage, TheSenseComboAndTheTrackBarKeepInStep)
{
    m_current->UI.WheelSense = 1250;
    std::wstring loaded, afterBar, afterTyping, afterTooSmall;
    int loadedPosition = -1, barPosition = -1, typedPosition = -1;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        loaded = WindowText(ComboEdit(page, kSenseId));
        loadedPosition = BarPosition(page);
        // Position 4 is the step 500. Moving away from 1250 here means that the 1250 expected at
        // the end has to come from the typing below.
        DragBar(page, 4);
        afterBar = WindowText(ComboEdit(page, kSenseId));
        barPosition = BarPosition(page);
        Retype(ComboEdit(page, kSenseId), L"1.25");
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        // Read in a new step, after the one that typed the text has returned.
        afterTyping = WindowText(ComboEdit(page, kSenseId));
        // The typed 1.25 is no step of the table, so the bar goes to index 12 while the combo
        // keeps the exact text.
        typedPosition = BarPosition(page);
        // Below the section's least sense: refused, the field stays.
        Retype(ComboEdit(page, kSenseId), L"0");
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(sheet, IDOK); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(loaded, L"1.25");
    EXPECT_EQ(loadedPosition, 12);
    EXPECT_EQ(afterBar, L"0.5");
    EXPECT_EQ(barPosition, 4);
    EXPECT_EQ(afterTyping, L"1.25");
    EXPECT_EQ(typedPosition, 12);
    // The refused 0 leaves the last accepted value, 1250, rather than being clamped to 100.
    EXPECT_EQ(m_working->UI.WheelSense, 1250);
}

TEST_F(WheelPage, ListsOfferTheirTablesAndShowNoEntryForAnUnknownValue)
{
    // Below Zoom: not in the context-menu list.
    m_current->UI.ContextMenuWheelAction = ::WheelAction::PageScroll;
    m_current->UI.WheelAction = ::WheelAction::LoupeSize;
    m_current->UI.AutoHideCursorType = fvt::AutoHideCursorType::Playing;
    // Zeroed, so a step that did not run would fail the checks on the counts.
    LRESULT counts[4] = {};
    LRESULT selections[3] = {};
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        counts[0] = ComboCount(page, kWheelActionId);
        counts[1] = ComboCount(page, kLoupeContextMenuWheelId);
        counts[2] = ComboCount(page, kCoolTimeId);
        counts[3] = ComboCount(page, kHideCursorId);
        selections[0] = ComboSelection(page, kWheelActionId);
        selections[1] = ComboSelection(page, kContextMenuWheelId);
        selections[2] = ComboSelection(page, kHideCursorId);
        // Loupe rate, the third entry of the context-menu list.
        PickComboItem(page, kLoupeContextMenuWheelId, 2);
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(sheet, IDOK); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(counts[0], 14);
    EXPECT_EQ(counts[1], 8);
    EXPECT_EQ(counts[2], 11);
    EXPECT_EQ(counts[3], 3);
    EXPECT_EQ(selections[0], 10);
    // CB_GETCURSEL gives -1 when nothing is selected, which is how the page shows a value missing
    // from its list.
    EXPECT_EQ(selections[1], -1);
    EXPECT_EQ(selections[2], 1);
    EXPECT_EQ(m_working->UI.LoupeContextMenuWheelAction, ::WheelAction::LoupeRate);
    // OK with no entry selected must leave the stored action alone instead of writing the first
    // entry over it.
    EXPECT_EQ(m_working->UI.ContextMenuWheelAction, ::WheelAction::PageScroll);
}

TEST(WheelPageFields, StoreWritesOnlyTheFifteenWheelFields)
{
    // A plain TEST has no fixture, so the bed is a local that lives for the whole body.
    const CSheetBed bed;
    CSetting loaded;
    loaded.UI.WheelAction = ::WheelAction::Zoom;
    loaded.UI.LoupeContextMenuWheelAction = ::WheelAction::MarginCxRev;
    loaded.UI.WheelScrollCoolTime = 250;
    loaded.UI.ReverseDragScroll = true;
    loaded.UI.WheelSense = 700;
    loaded.UI.AutoHideCursorType = fvt::AutoHideCursorType::Not;
    loaded.UI.AutoHideCursorTime = 900;
    // This and EditFlags are not the page's to store: they are set in loaded to check that they do
    // not travel to stored.
    loaded.UI.MaxRows = 4;
    loaded.UI.EditFlags = 0;
    fvt::CSettingPageUI page;
    page.Load(loaded);
    // A second record with its defaults, so a field that Store skips can be told from one it
    // copies.
    CSetting stored;
    page.Store(stored);
    EXPECT_EQ(stored.UI.WheelAction, ::WheelAction::Zoom);
    EXPECT_EQ(stored.UI.LoupeContextMenuWheelAction, ::WheelAction::MarginCxRev);
    EXPECT_EQ(stored.UI.WheelScrollCoolTime, 250u);
    EXPECT_TRUE(stored.UI.ReverseDragScroll);
    EXPECT_EQ(stored.UI.WheelSense, 700);
    EXPECT_EQ(stored.UI.AutoHideCursorType, fvt::AutoHideCursorType::Not);
    EXPECT_EQ(stored.UI.AutoHideCursorTime, 900u);
    EXPECT_EQ(stored.UI.MaxRows, fvt::CUISetting().MaxRows);
    EXPECT_EQ(stored.UI.EditFlags, fvt::CUISetting().EditFlags);
}
