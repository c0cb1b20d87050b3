#include "settings_dialog/SettingPageLayout.h"

#include "settings/Setting.h"
#include "uikit/ComboUtil.h"

#include <algorithm>
#include <cstring>

namespace fvt {

namespace {

constexpr int kMarginId = 555;
constexpr int kUseMargin1Id = 561;
constexpr int kMargin1Id = 562;
constexpr int kUseCellMarginId = 567;
constexpr int kCellMarginId = 568;
constexpr int kUseCellMargin1Id = 572;
constexpr int kCellMargin1Id = 573;

// The suggested numbers of every margin combo.
constexpr int kListFirst = 0;
constexpr int kListLast = 24;

using MarginAccessor = CSettingAccessor<CMargin, LONG>;

// The field a letter of "TLRBXY" names, in either case; false for another letter.
bool MarginField(char letter, MarginAccessor& accessor)
{
    switch (letter) {
    case 'T':
    case 't':
        accessor = FieldAccessor<&CMargin::top>();
        return true;
    case 'L':
    case 'l':
        accessor = FieldAccessor<&CMargin::left>();
        return true;
    case 'R':
    case 'r':
        accessor = FieldAccessor<&CMargin::right>();
        return true;
    case 'B':
    case 'b':
        accessor = FieldAccessor<&CMargin::bottom>();
        return true;
    case 'X':
    case 'x':
        accessor = FieldAccessor<&CMargin::cx>();
        return true;
    case 'Y':
    case 'y':
        accessor = FieldAccessor<&CMargin::cy>();
        return true;
    default:
        return false;
    }
}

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
    const size_t count = std::min(combos.size(), std::strlen(letters));
    for (size_t i = 0; i < count; ++i) {
        MarginAccessor accessor{};
        if (!MarginField(letters[i], accessor))
            continue;
        MarginCombo& combo = combos[i];
        combo.Bind(GetDlgItem(firstId + static_cast<int>(i)), &margin, accessor);
        combo.SetRange(CMargin::kRange);
        FillComboRange(combo, kListFirst, kListLast, 1, 0);
        if (derives)
            combo.m_changed.Add(MakeMemfunListener(this, &CSettingPageLayout::OnMarginChanged));
        combo.ShowValue();
    }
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
