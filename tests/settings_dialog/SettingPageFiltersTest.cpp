/*
 * Runs the settings sheet on its Preview and Search pages and checks how their filter lists are
 * edited, shown and stored. A test fills m_current, queues its steps on m_driver, then calls Run,
 * which comes back once a step has closed the sheet; what was stored is then read from m_working.
 * Steps are queued before Run and in the order the windows come up, sheet and condition dialog in
 * turn. What a step sees on screen is mostly copied to locals, because the windows are gone by the
 * time Run returns.
 */
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings_dialog/SettingDlgRunner.h"
#include "settings_dialog/SheetTesting.h"
#include "support/DialogFit.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

using namespace fvt_test;

namespace {

// The driver steps for the condition dialog are queued under this caption, so it has to match the
// dialog's title.
constexpr wchar_t kConditionCaption[] = L"Search condition";
constexpr int kConditionNameId = IDC_CONDITION_NAME;
constexpr int kConditionPatternId = IDC_CONDITION_PATTERN;

// The list, Add and Delete of each page.
struct CPageIds
{
    const char* name;
    int page;
    int list;
    int add;
    int remove;
    // Use of the condition Add starts from without a focused row.
    bool useWhenNoFocus;
};

// The page id also decides which list Filters picks. The last value differs on purpose: a filter
// added with no focused row starts in use on Preview and out of use on Search.
const CPageIds kPreview{"Preview", IDD_PAGE_PREVIEW, IDC_PREVIEW_LIST, IDC_PREVIEW_ADD, IDC_PREVIEW_DELETE, true};
const CPageIds kSearch{"Search", IDD_PAGE_SEARCH, IDC_SEARCH_LIST, IDC_SEARCH_ADD, IDC_SEARCH_DELETE, false};
constexpr int kSkipInvalidProfileId = IDC_PREVIEW_SKIP_INVALID_PROFILE;

// Compares page ids, so anything but the Preview page ends at the Search list. The result is a
// reference into the given setting: tests assign through it to set up m_current and read through
// it from m_working.
fvt::CSearchTexts& Filters(CSetting& setting, const CPageIds& ids)
{
    return ids.page == kPreview.page ? setting.Load.TitleFilters : setting.Search.FileFilters;
}

// Filters "a" to "d"; "c" is in use only on the Search page's list.
fvt::CSearchTexts FourFilters(bool useOfC)
{
    // Each call makes new objects, so two results share no pointers and are equal by content
    // alone. The pattern is the name plus \d, for example a\d for "a".
    fvt::CSearchTexts filters;
    for (const wchar_t* name : {L"a", L"b", L"c", L"d"})
        filters.push_back(std::make_shared<fvt::CSearchText>(name[0] == L'c' && useOfC, 0, name, std::wstring(name) + L"\\d"));
    return filters;
}

// Joins the names in list order, so one comparison checks both order and count, as in "abcnd". An
// empty name leaves no trace in the result, and each entry must be non-null.
std::wstring Names(const fvt::CSearchTexts& filters)
{
    std::wstring names;
    for (const auto& filter : filters)
        names += filter->GetName();
    return names;
}

// Does for the control what Names does for the stored list. The zeroed item asks for column 0, and
// a name is cut at 31 characters plus the terminator. A row with an empty name adds nothing, so
// the string can be shorter than the row count.
std::wstring RowNames(HWND list)
{
    std::wstring names;
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[32] = {};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = 32;
        ::SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
        names += text;
    }
    return names;
}

// The mask limits the change to the focus and selection bits. Both are set, because Add starts
// from the focused row while a list also tracks its selection apart from the focus.
void FocusRow(HWND list, int row)
{
    LVITEMW item{};
    item.state = LVIS_FOCUSED | LVIS_SELECTED;
    item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    ::SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// Starting at -1 makes the search include row 0. The result is -1 when no row has the flag.
int NextItem(HWND list, UINT flags)
{
    return static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(flags, 0)));
}

// CSheetBed supplies the two settings and the driver. As a base class it is built before
// m_currentScope and destroyed after it, so *m_current is there for the scope's whole life.
class FilterPages : public testing::Test, protected CSheetBed
{
protected:
    FilterPages() : m_currentScope(*m_current) {}

    // Blocks while the sheet is open, so the queued steps are what closes it. It reads m_current
    // and leaves the outcome in m_working.
    INT_PTR Run(const CPageIds& ids) { return fvt::RunSettingDialog({.startPage = ids.page}, *m_current, *m_working); }

    CCurrentSettingScope m_currentScope;
};

}  // namespace

// Without a focused row the new filter goes to the top: n, a, b, c, d. With row 2 ("c") focused it
// goes to row 3, between "c" and "d". Both cases run on both pages.
TEST_F(FilterPages, AddInsertsBelowTheFocusedRowWithTheUseRules)
{
    struct Case
    {
        int focused;  // -1: none
        int expectedRow;
        const wchar_t* order;
    };
    for (const CPageIds& ids : {kPreview, kSearch}) {
        for (const Case c : {Case{-1, 0, L"nabcd"}, Case{2, 3, L"abcnd"}}) {
            SCOPED_TRACE(std::string(ids.name) + " focused " + std::to_string(c.focused));
            // "c" is in use here so that its Use can be told from the Search page's own rule,
            // which is false. On Preview both sources give true.
            Filters(*m_current, ids) = FourFilters(true);
            std::wstring openedName;
            std::wstring rows;
            // -2 is neither a row nor the -1 that NextItem gives for no match, so a step that did
            // not run cannot pass for a result.
            int selected = -2;
            int focused = -2;
            m_driver.Then(kSheetCaption, [&](HWND sheet) {
                const HWND page = ActivePage(sheet);
                if (c.focused >= 0)
                    FocusRow(::GetDlgItem(page, ids.list), c.focused);
                Press(page, ids.add);
            });
            m_driver.Then(kConditionCaption, [&](HWND dialog) {
                // Read before the name is retyped: it shows that the dialog opens with the focused
                // row's name, or empty without one.
                openedName = WindowText(ComboEdit(dialog, kConditionNameId));
                Retype(ComboEdit(dialog, kConditionNameId), L"n");
                Retype(ComboEdit(dialog, kConditionPatternId), L"new");
                Press(dialog, IDOK);
            });
            m_driver.Then(kSheetCaption, [&](HWND sheet) {
                const HWND list = ::GetDlgItem(ActivePage(sheet), ids.list);
                rows = RowNames(list);
                selected = NextItem(list, LVNI_SELECTED);
                focused = NextItem(list, LVNI_FOCUSED);
                Press(sheet, IDOK);
            });
            EXPECT_EQ(Run(ids), IDOK);
            EXPECT_TRUE(m_driver.Finished());
            EXPECT_EQ(openedName, c.focused >= 0 ? L"c" : L"");
            EXPECT_EQ(rows, c.order);
            EXPECT_EQ(selected, c.expectedRow);
            EXPECT_EQ(focused, c.expectedRow);
            const fvt::CSearchTexts& stored = Filters(*m_working, ids);
            // Must stop the test on a mismatch, since the next line indexes the list by the
            // expected row.
            ASSERT_EQ(Names(stored), c.order);
            const fvt::CSearchText& added = *stored[c.expectedRow];
            EXPECT_EQ(added.GetPattern(), L"new");
            // A focused row lends its Use ("c" is in use); else the page's rule.
            EXPECT_EQ(added.GetUse(), c.focused >= 0 ? true : ids.useWhenNoFocus);
        }
    }
}

// The sheet itself is closed with OK, so a filter inserted despite the cancelled condition would
// reach m_working and be seen there.
TEST_F(FilterPages, CancelOfTheConditionChangesNothing)
{
    Filters(*m_current, kSearch) = FourFilters(false);
    std::wstring rows;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        FocusRow(::GetDlgItem(ActivePage(sheet), kSearch.list), 1);
        Press(ActivePage(sheet), kSearch.add);
    });
    m_driver.Then(kConditionCaption, [&](HWND dialog) {
        // Gives Cancel something to discard.
        Retype(ComboEdit(dialog, kConditionPatternId), L"changed");
        Press(dialog, IDCANCEL);
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        rows = RowNames(::GetDlgItem(ActivePage(sheet), kSearch.list));
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(kSearch), IDOK);
    EXPECT_EQ(rows, L"abcd");
    EXPECT_TRUE(Filters(*m_working, kSearch) == FourFilters(false));
}

// A condition without a pattern is a filter too: it is stored, not dropped.
TEST_F(FilterPages, AnEmptyConditionIsAdded)
{
    Filters(*m_current, kSearch) = FourFilters(false);
    // A value no filter here is named, so the later comparison also shows that the last step ran.
    std::wstring rows = L"?";
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(ActivePage(sheet), kSearch.add); });
    m_driver.Then(kConditionCaption, [&](HWND dialog) { Press(dialog, IDOK); });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        rows = RowNames(::GetDlgItem(ActivePage(sheet), kSearch.list));
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(kSearch), IDOK);
    // Five rows read as "abcd" because the new one has an empty name. The size check below is what
    // proves that it was added.
    EXPECT_EQ(rows, L"abcd");
    const fvt::CSearchTexts& stored = m_working->Search.FileFilters;
    ASSERT_EQ(stored.size(), 5u);
    // No row was focused, so the new filter is at index 0. The pointer is checked before it is
    // used.
    ASSERT_TRUE(stored[0]);
    EXPECT_EQ(stored[0]->GetPattern(), L"");
    EXPECT_FALSE(stored[0]->GetUse());
}

// Editing replaces the filter in place: row 1 turns from "b" into "B" with the NOT flag, and the
// list keeps its four rows in order.
TEST_F(FilterPages, EditOnADoubleClickKeepsTheRow)
{
    Filters(*m_current, kPreview) = FourFilters(false);
    std::wstring bang;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND list = ::GetDlgItem(ActivePage(sheet), kPreview.list);
        FocusRow(list, 1);
        // LVM_GETITEMRECT reads from left which part of the row is wanted and then overwrites the
        // rectangle. The double-click lands 2 pixels inside the label at half its height. It is
        // posted, so this step returns without waiting for the condition dialog.
        RECT row{};
        row.left = LVIR_LABEL;
        ::SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
        ::PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(row.left + 2, (row.top + row.bottom) / 2));
    });
    m_driver.Then(kConditionCaption, [&](HWND dialog) {
        Retype(ComboEdit(dialog, kConditionNameId), L"B");
        Click(dialog, IDC_CONDITION_NOT);
        Press(dialog, IDOK);
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND list = ::GetDlgItem(ActivePage(sheet), kPreview.list);
        wchar_t text[8] = {};
        LVITEMW item{};
        // Column 1 holds the mark of a negated filter, "!".
        item.iSubItem = 1;
        item.pszText = text;
        item.cchTextMax = 8;
        ::SendMessageW(list, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&item));
        bang = text;
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(kPreview), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(bang, L"!");
    const fvt::CSearchTexts& stored = m_working->Load.TitleFilters;
    EXPECT_EQ(Names(stored), L"aBcd");
    // FourFilters gives flags of 0, so equality with NOT also shows that no other flag was set.
    EXPECT_EQ(stored[1]->GetFlags(), fvt::SearchTextFlags::NOT);
}

// Runs the sheet twice per page: first edits that end in Cancel, then a plain OK. The pages must
// work on copies in both directions, so neither the list nor the objects in m_current may change.
TEST_F(FilterPages, CancelOfTheSheetLeavesTheSettingsFiltersUntouched)
{
    for (const CPageIds& ids : {kPreview, kSearch}) {
        SCOPED_TRACE(ids.name);
        Filters(*m_current, ids) = FourFilters(true);
        const fvt::CSearchTexts& own = Filters(*m_current, ids);
        // Remembers the objects by address, since an equal list could still hold replaced objects.
        // The pointers own nothing; the list in m_current keeps the filters alive.
        const std::vector<fvt::CSearchText*> objects{own[0].get(), own[1].get(), own[2].get(), own[3].get()};
        m_driver.Then(kSheetCaption, [&](HWND sheet) {
            const HWND page = ActivePage(sheet);
            FocusRow(::GetDlgItem(page, ids.list), 0);
            Press(page, ids.add);
        });
        // "x" goes in below the focused "a", giving a, x, b, c, d, which makes row 2 in the next
        // step "b".
        m_driver.Then(kConditionCaption, [&](HWND dialog) {
            Retype(ComboEdit(dialog, kConditionNameId), L"x");
            Press(dialog, IDOK);
        });
        m_driver.Then(kSheetCaption, [&](HWND sheet) {
            const HWND page = ActivePage(sheet);
            // Delete the new row and "b" below it.
            FocusRow(::GetDlgItem(page, ids.list), 2);
            Press(page, ids.remove);
        });
        m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(sheet, IDCANCEL); });
        EXPECT_NE(Run(ids), IDOK);
        EXPECT_TRUE(m_driver.Finished());
        // The loop below indexes four entries, so a changed size has to end the test here.
        ASSERT_EQ(own.size(), 4u);
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(own[i].get(), objects[i]) << i;
        EXPECT_TRUE(own == FourFilters(true));
        // OK stores copies: the settings' objects stay theirs.
        m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(sheet, IDOK); });
        EXPECT_EQ(Run(ids), IDOK);
        const fvt::CSearchTexts& stored = Filters(*m_working, ids);
        ASSERT_EQ(stored.size(), 4u);
        EXPECT_TRUE(stored == own);
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_NE(stored[i].get(), objects[i]) << i;
    }
}

// 6 has bits 1 and 2 set and bit 0 clear, so the box opens unchecked. One click adds bit 0 and
// gives 7, with the other two bits kept.
TEST_F(FilterPages, TheProfileBoxChangesOnlyBitZero)
{
    m_current->Load.Flags = 6;
    // Starts as the opposite of the expected value, so the check fails if the step did not run.
    bool checkedAtOpening = true;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        checkedAtOpening = IsChecked(page, kSkipInvalidProfileId);
        Click(page, kSkipInvalidProfileId);
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(kPreview), IDOK);
    EXPECT_FALSE(checkedAtOpening);
    EXPECT_EQ(m_working->Load.Flags, 7u);
}

TEST_F(FilterPages, FitTheWorkArea)
{
    for (const CPageIds& ids : {kPreview, kSearch}) {
        SCOPED_TRACE(ids.name);
        // The size is checked inside the step, while the page window still exists.
        m_driver.Then(kSheetCaption, [&](HWND sheet) {
            EXPECT_TRUE(FitsWorkArea(ActivePage(sheet)));
            Press(sheet, IDCANCEL);
        });
        EXPECT_NE(Run(ids), IDOK);
    }
}
