/*
 * Tests helpers that fill, search, read and measure combo boxes, and a list box subclass that
 * finds exact texts only. Each test creates real controls as children of a host window, calls the
 * helper and reads the result back with window messages. The controls' own text search ignores
 * case, so many items here differ only in case or length.
 */
#include "uikit/bound_controls/ComboUtil.h"

#include "ControlHost.h"
#include "uikit/bound_controls/ListBoxCb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A failed read is reported but still adds an entry, so the positions stay right. EXPECT is used
// because ASSERT cannot return from a function with a result.
std::vector<std::wstring> ComboItems(HWND combo)
{
    std::vector<std::wstring> items;
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring text;
        EXPECT_TRUE(GetComboItemText(combo, i, text));
        items.push_back(text);
    }
    return items;
}

class ComboUtil : public testing::Test
{
protected:
    // For a drop-down style the height covers the list as well as the closed box.
    HWND AddCombo(DWORD style)
    {
        return m_host.AddChild(L"COMBOBOX", style | WS_VSCROLL, {10, 10, 150, 200}, 100);
    }

    // Adds to what is there. The tests' combos have no sort style, so an item's index is its place
    // in the order of filling.
    void Fill(HWND combo, const std::vector<std::wstring>& items)
    {
        for (const std::wstring& item : items)
            ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }

    fvt_test::CControlHost m_host;
};

}  // namespace

TEST_F(ComboUtil, FillComboRangeWritesEachStepAsFixedPoint)
{
    struct Case
    {
        int start, end, step, digits;
        std::vector<std::wstring> texts;
    };
    std::vector<std::wstring> tenths;
    // Whole numbers lose the fraction: 7 becomes "0.7", 20 becomes "2" and 23 becomes "2.3".
    for (int i = 0; i <= 30; ++i)
        tenths.push_back(i % 10 == 0 ? std::to_wstring(i / 10) : std::to_wstring(i / 10) + L"." + std::to_wstring(i % 10));
    // digits is the number of decimals: -125 with 2 is "-1.25", and -100 drops its zeros to "-1".
    // The end is included only if a step lands on it, so 0 to 30 by 7 stops at 28. A step of zero
    // or away from the end adds nothing.
    const Case cases[] = {
        {10, 0, -2, 0, {L"10", L"8", L"6", L"4", L"2", L"0"}},
        {0, 30, 7, 0, {L"0", L"7", L"14", L"21", L"28"}},
        {-5, 5, 5, 1, {L"-0.5", L"0", L"0.5"}},
        {0, 30, 1, 1, tenths},
        {0, 10, -2, 0, {}},
        {0, 10, 0, 0, {}},
        {-125, -100, 25, 2, {L"-1.25", L"-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " step " << c.step << " digits " << c.digits);
        const HWND combo = AddCombo(CBS_DROPDOWN);
        FillComboRange(combo, c.start, c.end, c.step, c.digits);
        EXPECT_EQ(ComboItems(combo), c.texts);
        ::DestroyWindow(combo);
    }
}

TEST_F(ComboUtil, NumberListsAppendWithoutClearing)
{
    const HWND combo = AddCombo(CBS_DROPDOWN);
    Fill(combo, {L"first"});
    const DWORD numbers[] = {30, 3000};
    AddComboNumbers(combo, numbers);
    // The second call repeats the same numbers: duplicates are kept and "first" stays.
    AddComboNumbers(combo, numbers);
    EXPECT_EQ(ComboItems(combo), (std::vector<std::wstring>{L"first", L"30", L"3000", L"30", L"3000"}));
}

TEST_F(ComboUtil, SetComboTextSelectsOnlyAnExactItem)
{
    const HWND combo = AddCombo(CBS_DROPDOWN);
    Fill(combo, {L"Alpha", L"alpha", L"alphabet"});
    // "Alpha" at 0 differs in case and is passed over. A search from 2 does not wrap round to 1,
    // and a mere prefix does not match.
    EXPECT_EQ(FindComboItemExact(combo, 0, L"alpha"), 1);
    EXPECT_EQ(FindComboItemExact(combo, 2, L"alpha"), -1);
    EXPECT_EQ(FindComboItemExact(combo, 0, L"alph"), -1);

    EXPECT_TRUE(SetComboText(combo, L"alpha"));
    EXPECT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    // No item has this exact case, so the text goes into the edit field, the selection is cleared
    // and the call still succeeds.
    EXPECT_TRUE(SetComboText(combo, L"ALPHA"));
    EXPECT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(GetComboText(combo, false), L"ALPHA");
    ::SetWindowTextW(combo, L"  padded \r");
    EXPECT_EQ(GetComboText(combo, true), L"padded");

    // A bad index must leave the caller's string as it was.
    std::wstring untouched = L"kept";
    EXPECT_FALSE(GetComboItemText(combo, 7, untouched));
    EXPECT_EQ(untouched, L"kept");
}

TEST_F(ComboUtil, DroppedWidthFitsTheLongestItemAndNeverShrinks)
{
    const HWND combo = AddCombo(CBS_DROPDOWN);
    Fill(combo, {L"a"});
    FitComboDroppedWidth(combo);
    RECT client{};
    ::GetClientRect(combo, &client);
    EXPECT_GE(::SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0), client.right);

    const std::wstring longest(80, L'W');
    Fill(combo, {longest});
    FitComboDroppedWidth(combo);
    const HDC dc = ::GetDC(combo);
    // A fresh DC has the system font, so the combo's own font is selected first, or the measured
    // width would belong to other glyphs.
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(combo, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, longest.c_str(), static_cast<int>(longest.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(combo, dc);
    // The list must be at least 6 pixels wider than the bare text.
    EXPECT_GE(::SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0), size.cx + 6);
}

TEST_F(ComboUtil, GetComboEditFindsTheEditChild)
{
    const HWND withEdit = AddCombo(CBS_DROPDOWN);
    const HWND edit = GetComboEdit(withEdit);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(::GetParent(edit), withEdit);
    // A drop-down list shows its choice without an edit child, so the result is null.
    EXPECT_EQ(GetComboEdit(AddCombo(CBS_DROPDOWNLIST)), nullptr);
}

// Wine's combo box may search its list without these messages, so the list
// box is asked directly.
TEST_F(ComboUtil, ListBoxCbMatchesOnlyExactTexts)
{
    // Without a sort style the indices follow the order of adding: Abc 0, abcd 1, abc 2, x 3, abc
    // 4.
    const HWND list = m_host.AddChild(L"LISTBOX", 0, {10, 10, 150, 100}, 101);
    for (const wchar_t* item : {L"Abc", L"abcd", L"abc", L"x", L"abc"})
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    CListBoxCb box;
    ASSERT_TRUE(box.SubclassWindow(list));
    // start is the item before the first one searched, and -1 begins at the top.
    const auto find = [&](UINT message, int start, const wchar_t* text) {
        return static_cast<int>(::SendMessageW(list, message, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    };
    EXPECT_EQ(find(LB_FINDSTRING, -1, L"abc"), 2);
    EXPECT_EQ(find(LB_FINDSTRINGEXACT, -1, L"abc"), 2);
    EXPECT_EQ(find(LB_FINDSTRING, 3, L"abc"), 4);
    // After the last item the search wraps round and finds index 0.
    EXPECT_EQ(find(LB_FINDSTRING, 4, L"Abc"), 0);
    // The standard LB_FINDSTRING would accept this prefix; the subclass must not.
    EXPECT_EQ(find(LB_FINDSTRING, -1, L"ab"), LB_ERR);
    EXPECT_EQ(find(LB_FINDSTRING, -1, L"ABC"), LB_ERR);
}
