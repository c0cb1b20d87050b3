/*
 * Opens the search condition dialog and edits it through its own controls. Steps queued with the
 * driver run while DoModal blocks; they type, click, note what the dialog shows and close it. The
 * tests then look at m_condition, which the dialog changes while it is open, so edits are found
 * there even after Cancel. An invalid pattern is shown as an error but does not keep OK from
 * closing the dialog.
 */
#include "settings_dialog/SearchTextDlg.h"

#include "settings_dialog/SheetTesting.h"
#include "support/DialogFit.h"

#include <gtest/gtest.h>

#include <string>

using namespace fvt_test;

namespace {

constexpr wchar_t kSearchCaption[] = L"Search condition";
constexpr int kNameId = IDC_CONDITION_NAME;
constexpr int kNotId = IDC_CONDITION_NOT;
constexpr int kPatternId = IDC_CONDITION_PATTERN;
constexpr int kErrorId = IDC_CONDITION_ERROR;

class SearchTextDlg : public testing::Test, protected CSheetBed
{
protected:
    INT_PTR Run() { return m_dialog.DoModal(nullptr); }

    // An empty label means that the pattern has no error.
    std::wstring ErrorText(HWND dialog) const { return WindowText(::GetDlgItem(dialog, kErrorId)); }

    fvt::CSearchTextDlg m_dialog;
};

}  // namespace

TEST_F(SearchTextDlg, TheErrorLabelFollowsThePatternAsItIsTyped)
{
    struct Case
    {
        DWORD flags;
        // The same text "a(" is an unclosed group as a regular expression but plain text with
        // ESCAPE_REGEX, so an error is expected only for flags 0.
        bool errorWithParenthesis;
    };
    for (const Case c : {Case{0, true}, Case{fvt::SearchTextFlags::ESCAPE_REGEX, false}}) {
        SCOPED_TRACE(c.flags);
        fvt::CSearchTextDlg dialog;
        dialog.m_condition.Set(true, c.flags, L"name", L"");
        std::wstring opened;
        std::wstring withParenthesis;
        std::wstring withoutParenthesis;
        m_driver.Then(kSearchCaption, [&](HWND window) {
            opened = ErrorText(window);
            Retype(ComboEdit(window, kPatternId), L"a(");
            // Read without leaving the edit control or pressing a button, so the label must have
            // followed the typing itself.
            withParenthesis = ErrorText(window);
            // Backspace takes the "(" away.
            ::SendMessageW(ComboEdit(window, kPatternId), WM_CHAR, VK_BACK, 1);
            withoutParenthesis = ErrorText(window);
            Press(window, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
        EXPECT_TRUE(m_driver.Finished());
        EXPECT_EQ(opened, L"");
        EXPECT_EQ(withParenthesis, c.errorWithParenthesis ? L"Mismatched '(' and ')'" : L"");
        EXPECT_EQ(withoutParenthesis, L"");
        // The dialog was cancelled, yet the pattern is the typed "a" and not the empty one it
        // opened with.
        EXPECT_EQ(dialog.m_condition.GetPattern(), L"a");
    }
}

TEST_F(SearchTextDlg, TheNotBoxChangesOnlyItsBit)
{
    m_dialog.m_condition.Set(true, fvt::SearchTextFlags::ESCAPE_REGEX, L"n", L"x+");
    std::vector<DWORD> flags;
    // Starts as true, so the check below fails if the step never runs.
    bool checkedAtOpening = true;
    m_driver.Then(kSearchCaption, [&](HWND window) {
        checkedAtOpening = IsChecked(window, kNotId);
        Click(window, kNotId);
        // Read while the dialog is still open: each click reaches the condition at once.
        flags.push_back(m_dialog.m_condition.GetFlags());
        Click(window, kNotId);
        flags.push_back(m_dialog.m_condition.GetFlags());
        Click(window, kNotId);
        flags.push_back(m_dialog.m_condition.GetFlags());
        Press(window, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_FALSE(checkedAtOpening);
    // It opens with ESCAPE_REGEX alone, which is 2. The clicks set bit 1, clear it and set it
    // again, giving 3, 2, 3.
    EXPECT_EQ(flags, (std::vector<DWORD>{3, 2, 3}));
    EXPECT_TRUE(m_dialog.m_condition.GetUse());
    EXPECT_EQ(m_dialog.m_condition.GetPattern(), L"x+");
}

TEST_F(SearchTextDlg, OpensOnTheConditionAndTakesAnInvalidPatternAtOk)
{
    m_dialog.m_condition.Set(false, fvt::SearchTextFlags::NOT, L"Raw", L"\\.raw$");
    std::wstring name;
    std::wstring pattern;
    LRESULT nameItems = 0;
    bool notChecked = false;
    m_driver.Then(kSearchCaption, [&](HWND window) {
        EXPECT_TRUE(FitsWorkArea(window));
        name = WindowText(ComboEdit(window, kNameId));
        pattern = WindowText(ComboEdit(window, kPatternId));
        nameItems = ComboCount(window, kNameId);
        notChecked = IsChecked(window, kNotId);
        Retype(ComboEdit(window, kNameId), L"Renamed");
        // An unclosed bracket is no valid regular expression, and OK must still accept it.
        Retype(ComboEdit(window, kPatternId), L"[");
        Press(window, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(name, L"Raw");
    EXPECT_EQ(pattern, L"\\.raw$");
    // The list holds a single entry for a condition with one name.
    EXPECT_EQ(nameItems, 1);
    EXPECT_TRUE(notChecked);
    EXPECT_EQ(m_dialog.m_condition.GetName(), L"Renamed");
    EXPECT_EQ(m_dialog.m_condition.GetPattern(), L"[");
    EXPECT_TRUE(m_dialog.m_condition.HasErr());
    // The condition was switched off before and stays so; a new name and pattern do not switch it
    // on.
    EXPECT_FALSE(m_dialog.m_condition.GetUse());
}

TEST_F(SearchTextDlg, AnEmptyConditionOpensEmpty)
{
    LRESULT patternItems = 0;
    // A value the dialog would not show here, so an untouched variable cannot pass for an empty
    // pattern.
    std::wstring pattern = L"?";
    m_driver.Then(kSearchCaption, [&](HWND window) {
        patternItems = ComboCount(window, kPatternId);
        pattern = WindowText(ComboEdit(window, kPatternId));
        Press(window, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    // Even an empty pattern gives the list one entry.
    EXPECT_EQ(patternItems, 1);
    EXPECT_EQ(pattern, L"");
    EXPECT_FALSE(m_dialog.m_condition.HasErr());
}
