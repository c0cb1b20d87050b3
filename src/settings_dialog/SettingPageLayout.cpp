#include "settings_dialog/SettingPageLayout.h"

#include "settings/Setting.h"
#include "settings_dialog/MarginCombos.h"

namespace fvt {

namespace {

constexpr int kMarginId = 555;
constexpr int kUseMargin1Id = 561;
constexpr int kMargin1Id = 562;
constexpr int kUseCellMarginId = 567;
constexpr int kCellMarginId = 568;
constexpr int kUseCellMargin1Id = 572;
constexpr int kCellMargin1Id = 573;

template <class TCombos>
void ShowValues(TCombos& combos)
{
    for (auto& combo : combos) {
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
    BindMarginGroup(m_margin, kMarginId, m_layout.Margin, "TLRBXY", true);
    BindSwitch(m_useMargin1, kUseMargin1Id, FieldAccessor<&CLayoutSetting::UseMargin1>());
    BindMarginGroup(m_margin1, kMargin1Id, m_layout.Margin1, "TLRBX", true);
    BindSwitch(m_useCellMargin, kUseCellMarginId, FieldAccessor<&CLayoutSetting::UseCellMargin>());
    BindMarginGroup(m_cellMargin, kCellMarginId, m_layout.CellMargin, "TLRB", false);
    BindSwitch(m_useCellMargin1, kUseCellMargin1Id, FieldAccessor<&CLayoutSetting::UseCellMargin1>());
    BindMarginGroup(m_cellMargin1, kCellMargin1Id, m_layout.CellMargin1, "TLRB", false);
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
    EnableGroup(m_margin1, m_layout.UseMargin1);
    EnableGroup(m_cellMargin, m_layout.UseCellMargin);
    EnableGroup(m_cellMargin1, m_layout.UseCellMargin1);
}

}  // namespace fvt
