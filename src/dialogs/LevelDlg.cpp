#include "dialogs/LevelDlg.h"

#include "foundation/Exception.h"
#include "resources/strings/dialogs.h"
#include "uikit/bound_controls/ComboUtil.h"

namespace fvt {

namespace {

// 0 to 255 typed or on the track bar.
template <auto Field>
constexpr CValuePairRow<CLevelSetting, int> LevelRow(int comboId, CComboListRange list)
{
    return {.comboId = comboId,
            .trackBarId = comboId + 1,
            .field = FieldAccessor<Field>(),
            .typedMin = CLevelSetting::kLevel.min,
            .typedMax = CLevelSetting::kLevel.max,
            .lists = {list},
            .trackBar = {.min = 0, .max = 255, .lineSize = 1, .pageSize = 5, .ticFrequency = 5},
            .validated = true};
}

}  // namespace

const CValuePairRow<CLevelSetting, int> CLevelDlg::kRows[2] = {
    LevelRow<&CLevelSetting::Min>(423, {0, 10, 1}),
    LevelRow<&CLevelSetting::Max>(425, {245, 255, 1}),
};

// The filter's gain is 255 / (Upper - Lower): equal values would divide by
// zero. Lower above Upper is a gain below zero, which stays allowed.
void CLevelDlg::ValidateCtrls()
{
    CFilterDlgImpl::ValidateCtrls();
    if (m_record.Min != m_record.Max)
        return;
    const HWND upper = m_pairs[1].m_combo.m_hWnd;
    my::CCtrlException err(my::CException(IDS_LEVELS_EQUAL, GetComboText(upper, false)));
    err.m_ctrl = upper;
    throw err;
}

}  // namespace fvt
