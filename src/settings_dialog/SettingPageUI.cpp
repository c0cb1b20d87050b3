/*
 * Edits the wheel, drag and cursor-hiding fields on m_ui, a page copy of the UI section that Load
 * fills and the controls are bound to. The wheel sense has two controls: a number box bound to the
 * field and a track bar bound to m_sensePosition, an index into m_senseTable. A change listener on
 * each updates the value behind the other and shows it. Store writes back only the page's own
 * fields.
 */
#include "settings_dialog/SettingPageUI.h"

#include "settings/NamedValueLists.h"
#include "settings/Setting.h"
#include "settings_dialog/NumberLists.h"
#include "settings_dialog/PageCombos.h"
#include "settings_dialog/TrackBarSetup.h"
#include "uikit/bound_controls/ComboUtil.h"

#include <algorithm>

namespace fvt {

namespace {

// Senses are integers with three implied decimals: a step of 100 means 0.1, and twenty steps end
// at 2000, which is 2.
constexpr int kSenseStep = 100;
constexpr int kSenseCount = 20;
constexpr int kSenseDigits = 3;

// Ties one wheel combo to its field and to one of the two action lists.
struct CActionRow
{
    int id;
    CSettingAccessor<CUISetting, int> accessor;
    // The row of the held context menu offers only the actions from Zoom on.
    bool contextMenu;
};

// Without the loupe, then with it; in each the plain wheel, Ctrl, Alt,
// Shift and the held context menu.
const CActionRow kActionRows[CSettingPageUI::kActionCount] = {
    {IDC_UI_WHEEL, IntFieldAccessor<&CUISetting::WheelAction>(), false},
    {IDC_UI_CTRL_WHEEL, IntFieldAccessor<&CUISetting::CtrlWheelAction>(), false},
    {IDC_UI_ALT_WHEEL, IntFieldAccessor<&CUISetting::AltWheelAction>(), false},
    {IDC_UI_SHIFT_WHEEL, IntFieldAccessor<&CUISetting::ShiftWheelAction>(), false},
    {IDC_UI_MENU_WHEEL, IntFieldAccessor<&CUISetting::ContextMenuWheelAction>(), true},
    {IDC_UI_LOUPE_WHEEL, IntFieldAccessor<&CUISetting::LoupeWheelAction>(), false},
    {IDC_UI_LOUPE_CTRL_WHEEL, IntFieldAccessor<&CUISetting::LoupeCtrlWheelAction>(), false},
    {IDC_UI_LOUPE_ALT_WHEEL, IntFieldAccessor<&CUISetting::LoupeAltWheelAction>(), false},
    {IDC_UI_LOUPE_SHIFT_WHEEL, IntFieldAccessor<&CUISetting::LoupeShiftWheelAction>(), false},
    {IDC_UI_LOUPE_MENU_WHEEL, IntFieldAccessor<&CUISetting::LoupeContextMenuWheelAction>(), true},
};

// The fields the page stores; the rest of the UI section belongs to other
// pages.
void CopyPageFields(const CUISetting& from, CUISetting& to)
{
    // Store relies on this list: a field that gets a control on the page but no line here would
    // lose its edits.
    to.WheelAction = from.WheelAction;
    to.CtrlWheelAction = from.CtrlWheelAction;
    to.AltWheelAction = from.AltWheelAction;
    to.ShiftWheelAction = from.ShiftWheelAction;
    to.ContextMenuWheelAction = from.ContextMenuWheelAction;
    to.LoupeWheelAction = from.LoupeWheelAction;
    to.LoupeCtrlWheelAction = from.LoupeCtrlWheelAction;
    to.LoupeAltWheelAction = from.LoupeAltWheelAction;
    to.LoupeShiftWheelAction = from.LoupeShiftWheelAction;
    to.LoupeContextMenuWheelAction = from.LoupeContextMenuWheelAction;
    to.WheelScrollCoolTime = from.WheelScrollCoolTime;
    to.ReverseDragScroll = from.ReverseDragScroll;
    to.WheelSense = from.WheelSense;
    to.AutoHideCursorType = from.AutoHideCursorType;
    to.AutoHideCursorTime = from.AutoHideCursorTime;
}

void FillCoolTimes(HWND combo)
{
    FillComboRange(combo, 0, 500, 50, 0);
}

void FillSenses(HWND combo)
{
    // Offers the same twenty values as MakeWheelSenseTable, so a sense picked from the list has an
    // exact position on the track bar.
    FillComboRange(combo, kSenseStep, kSenseStep * kSenseCount, kSenseStep, kSenseDigits);
}

// Names in table order, the drop-down as wide as the longest, the field's
// entry selected.
template <class TCombo>
void ShowTable(TCombo& combo)
{
    // Does not empty the combo first; OnInitDialog does that itself for m_hideCursor.
    combo.AddNames();
    FitComboDroppedWidth(combo.m_hWnd);
    combo.ShowValue();
}

}  // namespace

std::vector<int> MakeWheelSenseTable()
{
    std::vector<int> table;
    // Counting from 1 keeps a sense of 0 out of the table: the entries run from 100 at index 0 to
    // 2000 at index 19.
    for (int i = 1; i <= kSenseCount; ++i)
        table.push_back(i * kSenseStep);
    return table;
}

int FindWheelSensePosition(const std::vector<int>& table, int sense)
{
    // A sense of 1250 finds 1300 at index 12, 50 finds index 0, and 2500 is past every entry and
    // gets the last index, 19. With an empty table the size minus one would wrap around, hence the
    // need for at least one entry.
    const auto found = std::lower_bound(table.begin(), table.end(), sense);
    const auto index = found == table.end() ? table.size() - 1 : static_cast<size_t>(found - table.begin());
    return static_cast<int>(index);
}

void CSettingPageUI::Load(const CSetting& setting)
{
    // The whole section is copied in, but Store returns only the page's fields, so the others in
    // m_ui are never written back.
    m_ui = setting.UI;
}

void CSettingPageUI::Store(CSetting& setting)
{
    CopyPageFields(m_ui, setting.UI);
}

BOOL CSettingPageUI::OnInitDialog()
{
    // Has to come before BindSense, so that the track bar starts at the loaded sense and not at
    // position 0.
    m_sensePosition = FindWheelSensePosition(m_senseTable, m_ui.WheelSense);
    BindActions();
    BindNumberCombo(m_coolTime, GetDlgItem(IDC_UI_COOL_TIME), &m_ui,
                    FieldAccessor<&CUISetting::WheelScrollCoolTime>(), &FillCoolTimes);
    m_reverseDrag.Bind(GetDlgItem(IDC_UI_REVERSE_DRAG), &m_ui, FieldAccessor<&CUISetting::ReverseDragScroll>());
    m_reverseDrag.ShowValue();
    BindSense();
    m_hideCursor.Bind(GetDlgItem(IDC_UI_HIDE_CURSOR), &m_ui, IntFieldAccessor<&CUISetting::AutoHideCursorType>(),
                      &GetNamedValueLists().autoHideCursorType);
    m_hideCursor.ResetContent();
    ShowTable(m_hideCursor);
    BindNumberCombo(m_hideCursorTime, GetDlgItem(IDC_UI_HIDE_CURSOR_TIME), &m_ui,
                    FieldAccessor<&CUISetting::AutoHideCursorTime>(), &FillPeriodCombo);
    return TRUE;
}

void CSettingPageUI::BindActions()
{
    const CNamedValueLists& lists = GetNamedValueLists();
    for (int i = 0; i < kActionCount; ++i) {
        const CActionRow& row = kActionRows[i];
        // Both lists work on int fields, so the rows for the held context menu differ only in the
        // table they are given.
        const CNamedInts* table = row.contextMenu ? &lists.contextMenuWheelAction : &lists.wheelAction;
        m_actions[i].Bind(GetDlgItem(row.id), &m_ui, row.accessor, table);
        ShowTable(m_actions[i]);
    }
}

// A sense the user types stays as typed (1.25 stays 1250) while the track bar
// shows the nearest step above it.
void CSettingPageUI::BindSense()
{
    BindFieldCombo<&CUISetting::WheelSense>(m_sense, GetDlgItem(IDC_UI_SENSE), &m_ui, &FillSenses);
    m_sense.m_changed.Add(MakeMemfunListener(this, &CSettingPageUI::OnSenseChanged));
    // The bar's record is the page itself, not m_ui: it moves m_sensePosition, and
    // OnSenseBarChanged turns that into a sense.
    m_senseBar.Bind(GetDlgItem(IDC_UI_SENSE_BAR), this, FieldAccessor<&CSettingPageUI::m_sensePosition>());
    m_senseBar.m_changed.Add(MakeMemfunListener(this, &CSettingPageUI::OnSenseBarChanged));
    // The positions 0 to 19 are exactly the indices of m_senseTable.
    SetUpTrackBar(m_senseBar, CTrackBarNumbers{0, kSenseCount - 1, 1, 1, 0});
}

void CSettingPageUI::OnSenseChanged(void*, void*)
{
    // Only the position is recomputed. Writing the table entry back to WheelSense here would round
    // a typed 1250 to 1300.
    m_sensePosition = FindWheelSensePosition(m_senseTable, m_ui.WheelSense);
    m_senseBar.ShowValue();
}

void CSettingPageUI::OnSenseBarChanged(void*, void*)
{
    // Moving the bar replaces a typed value by a table entry: from 1250, shown at position 12, one
    // step down gives index 11 and a sense of 1200. An index outside the table would make at
    // throw.
    m_ui.WheelSense = m_senseTable.at(static_cast<size_t>(m_sensePosition));
    m_sense.ShowValue();
}

}  // namespace fvt
