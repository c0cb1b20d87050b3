/*
 * Fills a combo box with each of the number lists and checks their lengths and chosen entries.
 */
#include "settings_dialog/NumberLists.h"

#include "support/HiddenWindow.h"
#include "uikit/bound_controls/ComboUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns copies of the texts, so they outlive the combo box, which goes with its host window. The
// box has no CBS_SORT style and therefore keeps the order in which the entries were added.
std::vector<std::wstring> Filled(void (*fill)(HWND))
{
    fvt_test::CHiddenWindow host;
    const HWND combo = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWN, 0, 0, 100, 100, host.Handle(),
                                         nullptr, ::GetModuleHandleW(nullptr), nullptr);
    fill(combo);
    std::vector<std::wstring> texts;
    std::wstring text;
    // Ends at the first index without an entry, so no count is needed.
    for (int i = 0; GetComboItemText(combo, i, text); ++i)
        texts.push_back(text);
    return texts;
}

}  // namespace

TEST(NumberLists, FillInTableOrder)
{
    const std::vector<std::wstring> rates = Filled(FillFrameRateCombo);
    ASSERT_EQ(rates.size(), 14u);
    EXPECT_EQ(rates.front(), L"10");
    EXPECT_EQ(rates.back(), L"60");
    const std::vector<std::wstring> periods = Filled(FillPeriodCombo);
    ASSERT_EQ(periods.size(), 14u);
    // Neighbours in the middle of the table, where the step grows: 1000 is followed by 1500.
    EXPECT_EQ(periods[9], L"1000");
    EXPECT_EQ(periods[10], L"1500");
    const std::vector<std::wstring> speeds = Filled(FillAutoScrollSpeedCombo);
    ASSERT_EQ(speeds.size(), 13u);
    EXPECT_EQ(speeds[9], L"300");
    EXPECT_EQ(speeds[10], L"420");
    EXPECT_EQ(speeds.back(), L"900");
}
