/*
 * Binds the combo boxes of a toy dialog to a record and checks how typing, picking, the wheel and
 * focus changes reach the field. ShowValue fills the control from the record; notifications sent
 * to the host, or a direct Commit, write back and fire m_changed. Value combos parse their text
 * and keep an error state, enum and list combos translate an index through a table, and the string
 * combo writes through a setter that counts its calls. Tables passed to Bind are used by address
 * and must outlive the combo.
 */
#include "resources/strings/foundation.h"
#include "uikit/bound_controls/BoundListCombo.h"
#include "uikit/bound_controls/BoundStringCombo.h"
#include "uikit/bound_controls/BoundValueCombo.h"

#include "Settle.h"
#include "ToyHost.h"
#include "foundation/NamedValues.h"
#include "foundation/StartupGlobals.h"
#include "uikit/bound_controls/SameNamedStrings.h"

#include <gtest/gtest.h>

#include <memory>

using fvt_test::CEventCounter;
using fvt_test::Notify;
using fvt_test::Retype;
using fvt_test::Settle;
using fvt_test::Type;

namespace {

struct CToyRecord
{
    double value = 1.5;
    int second = 5;
    // Deliberately not one of the values Kinds() makes, so a combo showing it finds no entry.
    int kind = 15;
    int row = 0;
    std::wstring name = L"beta";
    int nameWrites = 0;

    std::wstring GetName() const { return name; }
    void SetName(std::wstring text)
    {
        name = std::move(text);
        // Counts each write, including one that stores the same text again, which a look at name
        // alone would miss.
        ++nameWrites;
    }
};

// Goes through the getter and setter instead of the field, so that writes by the combo are
// counted.
constexpr auto kNameAccessor = MethodAccessor<CToyRecord, std::wstring, &CToyRecord::GetName, &CToyRecord::SetName>();

CNamedInts Kinds()
{
    CNamedInts kinds;
    for (const int value : {10, 20, 30})
        kinds.push_back(std::make_shared<CNamedInt>(L"kind " + std::to_wstring(value), value));
    return kinds;
}

class BoundCombos : public testing::Test
{
protected:
    HWND Edit(int id) const { return GetComboEdit(m_host.Item(id)); }

    fvt_test::CToyHost m_host;
    CToyRecord m_record;
    CEventCounter m_changed;
};

}  // namespace

TEST_F(BoundCombos, ValueComboCommitsEachKeystrokeAndReportsErrorChangesOnly)
{
    CComboBoxInt<CToyRecord> combo;
    ASSERT_TRUE(combo.Bind(m_host.Item(toy_dialog::kSecondValueCombo), &m_record, FieldAccessor<&CToyRecord::second>()));
    combo.SetRange({0, 100});
    combo.ShowValue();
    EXPECT_EQ(GetComboText(combo, false), L"5");
    CEventCounter errors;
    combo.m_changed.Add(m_changed.Listener());
    combo.m_errorStateListeners.Add(errors.Listener());
    const HWND edit = Edit(toy_dialog::kSecondValueCombo);

    Retype(edit, L"4");
    Settle();
    // Appends to the "4", so the two settled texts 4 and 42 are two commits.
    Type(edit, L"2");
    Settle();
    EXPECT_EQ(m_record.second, 42);
    EXPECT_EQ(m_changed.Count(), 2);
    EXPECT_EQ(errors.Count(), 0);

    Type(edit, L"x");
    Settle();
    // "42x" and "42xy" are the same kind of error, so only the first is reported. The field keeps
    // 42, the last valid value.
    Type(edit, L"y");
    Settle();
    EXPECT_EQ(m_record.second, 42);
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(static_cast<CtrlErrorState*>(errors.arguments[0])->m_id, IDS_NUMBER_FORMAT_INVALID);
    EXPECT_EQ(combo.m_errorState.m_ctrl, combo.m_hWnd);

    // Above the limit of 100, which has the same error id as bad text, so nothing new is reported.
    // The commit waits for Settle: the 1 and 10 on the way to 101 are valid but neither commit nor
    // clear the error.
    Retype(edit, L"101");
    Settle();
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_EQ(combo.m_errorState.m_id, IDS_NUMBER_FORMAT_INVALID);

    Retype(edit, L"7");
    Settle();
    EXPECT_EQ(m_record.second, 7);
    ASSERT_EQ(errors.Count(), 2);
    // Going back to a valid text is a change of state as well and is reported with id 0. The
    // changes add up to three: 4, 42 and 7.
    EXPECT_EQ(static_cast<CtrlErrorState*>(errors.arguments[1])->m_id, 0u);
    EXPECT_EQ(m_changed.Count(), 3);
}

TEST_F(BoundCombos, ValueComboThrowsAtValidationWithItsWindow)
{
    CComboBoxInt<CToyRecord> combo;
    ASSERT_TRUE(combo.Bind(m_host.Item(toy_dialog::kSecondValueCombo), &m_record, FieldAccessor<&CToyRecord::second>()));
    combo.ShowValue();
    combo.m_changed.Add(m_changed.Listener());
    ::SetWindowTextW(combo, L"9");
    // With false and true, Commit writes the value without firing m_changed, and a text it cannot
    // parse makes it throw. The exception carries the combo's window, so a caller can tell which
    // control failed.
    EXPECT_NO_THROW(combo.Commit(false, true));
    EXPECT_EQ(m_record.second, 9);
    EXPECT_EQ(m_changed.Count(), 0);
    ::SetWindowTextW(combo, L"abc");
    try {
        combo.Commit(false, true);
        FAIL() << "no error";
    } catch (const my::CCtrlException& e) {
        EXPECT_EQ(e.m_text, L"Not a valid number: abc");
        EXPECT_EQ(e.m_ctrl, combo.m_hWnd);
    }
}

TEST_F(BoundCombos, ValueComboKeepsATextThatDenotesTheValue)
{
    CComboBoxDouble<CToyRecord, 2> combo;
    ASSERT_TRUE(combo.Bind(m_host.Item(toy_dialog::kValueCombo), &m_record, FieldAccessor<&CToyRecord::value>()));
    combo.ShowValue();
    EXPECT_EQ(GetComboText(combo, false), L"1.5");
    ::SetWindowTextW(combo, L"1.50");
    // "1.50" parses to the 1.5 in the field, so the text stays as the user wrote it. "2.5" below
    // denotes another value and is replaced by "1.5".
    combo.ShowValue();
    EXPECT_EQ(GetComboText(combo, false), L"1.50");
    // Committing it parses to the same value: nothing is written.
    combo.m_changed.Add(m_changed.Listener());
    combo.Commit(true, false);
    EXPECT_EQ(m_changed.Count(), 0);
    ::SetWindowTextW(combo, L"2.5");
    combo.ShowValue();
    EXPECT_EQ(GetComboText(combo, false), L"1.5");
}

TEST_F(BoundCombos, CalculatorComboTakesAnExpression)
{
    // Declared before the combo, so the globals are set up first and go away only after the combo
    // is destroyed.
    const CStartupGlobals globals{kFoundationGlobals};
    CComboBoxSimpleCalc<CToyRecord> combo;
    ASSERT_TRUE(combo.Bind(m_host.Item(toy_dialog::kValueCombo), &m_record, FieldAccessor<&CToyRecord::value>()));
    combo.ShowValue();
    fvt_test::Retype(Edit(toy_dialog::kValueCombo), L"1/4");
    Settle();
    EXPECT_DOUBLE_EQ(m_record.value, 0.25);
    ::SetWindowTextW(combo, L"1/");
    // "1/" lacks its right operand. The error state is set even though Commit throws.
    EXPECT_THROW(combo.Commit(false, true), my::CCtrlException);
    EXPECT_EQ(combo.m_errorState.m_id, IDS_PARSING_ERROR);
}

TEST_F(BoundCombos, EnumComboShowsNoSelectionForAValueWithoutEntryAndCommitsAPick)
{
    const CNamedInts kinds = Kinds();
    CComboBoxEnum<CToyRecord, CNamedInts, int> combo;
    ASSERT_TRUE(combo.Bind(m_host.Item(toy_dialog::kEnumCombo), &m_record, FieldAccessor<&CToyRecord::kind>(), &kinds));
    combo.AddNames();
    combo.ShowValue();
    // 15 has no entry in the table, so nothing is selected, and the field is left alone.
    EXPECT_EQ(combo.GetCurSel(), -1);
    combo.m_changed.Add(m_changed.Listener());

    combo.SetCurSel(1);
    // SetCurSel sends no notification, so the test sends the ones a user's pick would cause. The
    // pair counts as one change.
    Notify(m_host, combo, CBN_SELCHANGE);
    Notify(m_host, combo, CBN_SELENDOK);
    Settle();
    EXPECT_EQ(m_record.kind, 20);
    EXPECT_EQ(m_changed.Count(), 1);
    m_record.kind = 30;
    combo.ShowValue();
    EXPECT_EQ(combo.GetCurSel(), 2);
}

TEST_F(BoundCombos, ListComboIgnoresAnIndexOutsideItsTable)
{
    const CNamedInts kinds = Kinds();
    CComboBoxList2<CToyRecord, CNamedInts, int> combo;
    ASSERT_TRUE(combo.Bind(m_host.Item(toy_dialog::kListCombo), &m_record, FieldAccessor<&CToyRecord::kind>(), &kinds));
    combo.AddNames();
    combo.AddString(L"not in the table");
    combo.m_changed.Add(m_changed.Listener());

    // Index 3 lies past the three table entries, on the string added by hand. It is ignored: no
    // write, no event and no read beyond the table.
    combo.SetCurSel(3);
    Notify(m_host, combo, CBN_SELCHANGE);
    EXPECT_EQ(m_record.kind, 15);
    combo.SetCurSel(0);
    Notify(m_host, combo, CBN_SELCHANGE);
    EXPECT_EQ(m_record.kind, 10);
    EXPECT_EQ(m_changed.Count(), 1);
}

TEST_F(BoundCombos, IndexComboStoresTheSelection)
{
    CComboBoxList<CToyRecord> combo;
    ASSERT_TRUE(combo.Bind(m_host.Item(toy_dialog::kListCombo), &m_record, FieldAccessor<&CToyRecord::row>()));
    for (const wchar_t* text : {L"zero", L"one"})
        combo.AddString(text);
    combo.ShowValue();
    combo.m_changed.Add(m_changed.Listener());
    combo.SetCurSel(1);
    Notify(m_host, combo, CBN_SELCHANGE);
    // Without a table, the field holds the index of the selection itself.
    EXPECT_EQ(m_record.row, 1);
    EXPECT_EQ(m_changed.Count(), 1);
}

class StringCombo : public BoundCombos
{
protected:
    void SetUp() override
    {
        for (const wchar_t* item : {L"alpha", L"beta", L"a much longer item than the combo is wide"})
            m_items.Add(item);
        ASSERT_TRUE(m_combo.Bind(m_host.Item(toy_dialog::kStringCombo), &m_record, kNameAccessor, &m_items));
        m_combo.ShowValue();
        // Attached after ShowValue, so the counters start with the first action of a test.
        m_combo.m_changed.Add(m_changed.Listener());
        m_combo.m_enter.Add(m_enter.Listener());
    }

    // The event argument points to an int with the reason. Call it only after at least one event,
    // since back() needs an element.
    int LastReason() const { return *static_cast<int*>(m_changed.arguments.back()); }

    // Declared before m_combo, which keeps its address, and therefore destroyed after it.
    CSameNamedStrings m_items;
    CComboBoxString<CToyRecord, CSameNamedStrings> m_combo;
    CEventCounter m_enter;
};

TEST_F(StringCombo, PickingAndTypingCommit)
{
    EXPECT_EQ(m_combo.GetCurSel(), 1);
    m_combo.SetCurSel(0);
    Notify(m_host, m_combo, CBN_SELENDOK);
    Settle();
    EXPECT_EQ(m_record.name, L"alpha");
    ASSERT_EQ(m_changed.Count(), 1);
    EXPECT_EQ(m_changed.lastSender, static_cast<void*>(&m_combo));

    Retype(m_combo.m_edit, L" z");
    Type(m_combo.m_edit, L"ed ");
    EXPECT_EQ(m_record.name, L"zed");
    EXPECT_EQ(LastReason(), COMBO_REASON_EDIT);
    // Each character typed is one write, five for " z" and "ed ". The stored text is trimmed at
    // both ends, so the last blank writes "zed" a second time.
    EXPECT_EQ(m_record.nameWrites, 5);
}

TEST_F(StringCombo, EnterAndFocusLossCommitOnce)
{
    m_combo.m_commitOnEdit = false;
    m_combo.m_commitOnKillFocus = true;
    // The edit must have the focus first, or moving it away later would cause no focus loss to
    // test.
    m_combo.m_edit.SetFocus();
    Retype(m_combo.m_edit, L"omega");
    EXPECT_EQ(m_record.nameWrites, 0);

    ::SendMessageW(m_combo.m_edit, WM_KEYDOWN, VK_RETURN, 1);
    // Held down, Enter repeats with the previous-key-state bit.
    ::SendMessageW(m_combo.m_edit, WM_KEYDOWN, VK_RETURN, 1 | (1 << 30));
    EXPECT_EQ(m_record.name, L"omega");
    EXPECT_EQ(m_record.nameWrites, 1);
    EXPECT_EQ(m_enter.Count(), 1);
    // Without commits on edits, Enter writes quietly.
    EXPECT_EQ(m_changed.Count(), 0);

    ::SetFocus(m_host.Item(toy_dialog::kEdit));
    Settle();
    // Losing the focus would commit too, but the text already equals the stored value after Enter,
    // so there is no second write.
    EXPECT_EQ(m_record.nameWrites, 1);
}

TEST_F(StringCombo, LeavingWithoutCommitsRestoresTheValue)
{
    m_combo.m_commitOnEdit = false;
    m_combo.m_edit.SetFocus();
    Retype(m_combo.m_edit, L"dropped");
    ::SetFocus(m_host.Item(toy_dialog::kEdit));
    Settle();
    // With neither commit option in effect, the typed text is thrown away and the edit shows the
    // field's value again.
    EXPECT_EQ(m_record.nameWrites, 0);
    EXPECT_EQ(GetComboText(m_combo, false), L"beta");
}

TEST_F(StringCombo, WheelStepsThroughTheItemsWithoutWrapping)
{
    const auto wheel = [&](short delta) {
        ::SendMessageW(m_combo, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
    };
    // A negative delta turns the wheel towards the user and moves to the next item, here from
    // index 1 to 2, the last.
    wheel(-WHEEL_DELTA);
    EXPECT_EQ(m_record.name, L"a much longer item than the combo is wide");
    EXPECT_EQ(LastReason(), COMBO_REASON_WHEEL);
    wheel(-WHEEL_DELTA);
    EXPECT_EQ(m_changed.Count(), 1);
    wheel(WHEEL_DELTA);
    wheel(WHEEL_DELTA);
    wheel(WHEEL_DELTA);
    EXPECT_EQ(m_record.name, L"alpha");
    // One step down and two up count. The second step down and the third step up hit an end and
    // change nothing.
    EXPECT_EQ(m_changed.Count(), 3);
}

TEST_F(StringCombo, RefillsOnDropDownWhenAsked)
{
    m_items.Add(L"delta");
    Notify(m_host, m_combo, CBN_DROPDOWN);
    // By default the list keeps the items it was filled with, although the table now has four.
    // With the flag set, opening refills it and the shown text survives.
    EXPECT_EQ(m_combo.GetCount(), 3);
    m_combo.m_refillOnDropDown = true;
    Notify(m_host, m_combo, CBN_DROPDOWN);
    EXPECT_EQ(m_combo.GetCount(), 4);
    EXPECT_EQ(GetComboText(m_combo, false), L"beta");
}

TEST_F(StringCombo, DroppedWidthFitsTheLongestItem)
{
    RECT client{};
    m_combo.GetClientRect(&client);
    EXPECT_GT(::SendMessageW(m_combo, CB_GETDROPPEDWIDTH, 0, 0), client.right);
}

TEST(AppendSharedString, AddsOnlyATextNotListedInTheSameCase)
{
    CSameNamedStrings list;
    EXPECT_TRUE(AppendSharedString(list, L"D|F"));
    EXPECT_FALSE(AppendSharedString(list, L"D|F"));
    // Differs from the first entry only in case, so it is added as an entry of its own.
    EXPECT_TRUE(AppendSharedString(list, L"d|f"));
    EXPECT_TRUE(AppendSharedString(list, L""));
    EXPECT_FALSE(AppendSharedString(list, L""));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(*list[0], L"D|F");
    EXPECT_EQ(*list[1], L"d|f");
    EXPECT_EQ(*list[2], L"");
}
