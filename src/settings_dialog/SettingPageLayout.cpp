/*
 * Edits a copy of the whole layout record and keeps the cell margins in step with the image
 * margins. A change in an image margin recomputes each cell margin whose switch is off; a change
 * of a switch also updates which groups are enabled. Derived values are written into m_layout
 * itself, so Store saves them like typed ones.
 */
#include "settings_dialog/SettingPageLayout.h"

#include "settings/Setting.h"
#include "settings_dialog/MarginCombos.h"

namespace fvt {

namespace {

template <class TCombos>
void ShowValues(TCombos& combos)
{
    for (auto& combo : combos) {
        // Combos without a window are skipped, so margins can be derived before their group is
        // bound.
        if (combo.m_hWnd)
            combo.ShowValue();
    }
}

template <class TCombos>
void EnableGroup(TCombos& combos, bool enable)
{
    for (auto& combo : combos)
        combo.EnableWindow(enable);
}

}  // namespace

CMargin DerivedCellMargin(const CLayoutSetting& layout, bool oneRow)
{
    // With oneRow set and UseMargin1 off, the source is Margin, the same as for several rows, but
    // clamped with 1 instead of 2.
    if (oneRow)
        return ClampCellMargin(layout.UseMargin1 ? layout.Margin1 : layout.Margin, 1);
    return ClampCellMargin(layout.Margin, 2);
}

void CSettingPageLayout::Load(const CSetting& setting)
{
    m_layout = setting.Layout;
}

void CSettingPageLayout::Store(CSetting& setting)
{
    setting.Layout = m_layout;
}

BOOL CSettingPageLayout::OnInitDialog()
{
    // Only the two image-margin groups are bound with derives set, because no other margin is
    // computed from the cell margins.
    BindMarginGroup(m_margin, IDC_LAYOUT_MARGIN_TOP, m_layout.Margin, "TLRBXY", true);
    BindSwitch(m_useMargin1, IDC_LAYOUT_USE_MARGIN1, FieldAccessor<&CLayoutSetting::UseMargin1>());
    BindMarginGroup(m_margin1, IDC_LAYOUT_MARGIN1_TOP, m_layout.Margin1, "TLRBX", true);
    BindSwitch(m_useCellMargin, IDC_LAYOUT_USE_CELL_MARGIN, FieldAccessor<&CLayoutSetting::UseCellMargin>());
    BindMarginGroup(m_cellMargin, IDC_LAYOUT_CELL_MARGIN_TOP, m_layout.CellMargin, "TLRB", false);
    BindSwitch(m_useCellMargin1, IDC_LAYOUT_USE_CELL_MARGIN1, FieldAccessor<&CLayoutSetting::UseCellMargin1>());
    BindMarginGroup(m_cellMargin1, IDC_LAYOUT_CELL_MARGIN1_TOP, m_layout.CellMargin1, "TLRB", false);
    UpdateDerivedMargins();
    UpdateEnabling();
    return TRUE;
}

void CSettingPageLayout::BindMarginGroup(std::span<MarginCombo> combos, int firstId, CMargin& margin,
                                         const char* letters, bool derives)
{
    BindMarginCombos(m_hWnd, combos, firstId, margin, letters,
                     derives ? MakeMemfunListener(this, &CSettingPageLayout::OnMarginChanged) : nullptr);
}

void CSettingPageLayout::BindSwitch(CButtonBool<CLayoutSetting>& box, int id,
                                    CSettingAccessor<CLayoutSetting, bool> accessor)
{
    box.Bind(GetDlgItem(id), &m_layout, accessor);
    box.m_changed.Add(MakeMemfunListener(this, &CSettingPageLayout::OnSwitchChanged));
    box.ShowValue();
}

// Switching a cell margin off overwrites its earlier values here, so switching it on again starts
// from the derived ones.
void CSettingPageLayout::UpdateDerivedMargins()
{
    if (!m_layout.UseCellMargin) {
        m_layout.CellMargin = DerivedCellMargin(m_layout, false);
        ShowValues(m_cellMargin);
    }
    if (!m_layout.UseCellMargin1) {
        m_layout.CellMargin1 = DerivedCellMargin(m_layout, true);
        ShowValues(m_cellMargin1);
    }
}

void CSettingPageLayout::UpdateEnabling()
{
    // Margin1 is only disabled when unused; its values are kept.
    EnableGroup(m_margin1, m_layout.UseMargin1);
    EnableGroup(m_cellMargin, m_layout.UseCellMargin);
    EnableGroup(m_cellMargin1, m_layout.UseCellMargin1);
}

}  // namespace fvt
