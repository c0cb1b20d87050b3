#pragma once

#include "dialogs/FilterDlg.h"
#include "foundation/Exception.h"
#include "resources/FilterDialogs.h"
#include "resources/strings/dialogs.h"
#include "settings/FilterSetting.h"
#include "uikit/bound_controls/ComboUtil.h"

#include <tuple>

// The parameter dialogs of the display filters: one form per record. A new
// filter dialog is its template in FilterDialogs.rc, a form here and its
// record in FilterDialogRecords.
namespace fvt {

// The unsharp mask: Amount from "< Blur" to "Sharp >", and the Radius of its
// blur, each shown with one decimal.
template <>
struct CFilterDialogForm<CUnsharpSetting>
{
    static constexpr WORD IDD = IDD_FILTER_UNSHARP;
    static constexpr int kDigits = 1;
    static inline const CValuePairRow<CUnsharpSetting, double> kRows[] = {
        // -5 to 5 in steps of 0.1 on the track bar; any typed amount.
        {.comboId = IDC_UNSHARP_AMOUNT,
         .trackBarId = IDC_UNSHARP_AMOUNT_BAR,
         .field = FieldAccessor<&CUnsharpSetting::Amount>(),
         .lists = {{-50, 50, 10}},
         .trackBar = {.min = -50, .max = 50, .pageSize = 10, .ticFrequency = 10},
         .scale = 10.0},
        // 0.1 to 1 on the track bar; a typed radius has no upper bound.
        {.comboId = IDC_UNSHARP_RADIUS,
         .trackBarId = IDC_UNSHARP_RADIUS_BAR,
         .field = FieldAccessor<&CUnsharpSetting::Radius>(),
         .typedMin = 0.1,
         .lists = {{1, 10, 1}},
         .trackBar = {.min = 1, .max = 10, .pageSize = 1, .ticFrequency = 1},
         .scale = 10.0,
         .validated = true},
    };
};

// The mosaic's block Size (below 2 draws no mosaic) and the spacing of its
// Grid lines.
template <>
struct CFilterDialogForm<CMosaicSetting>
{
    static constexpr WORD IDD = IDD_FILTER_MOSAIC;
    static constexpr int kDigits = 0;
    static inline const CValuePairRow<CMosaicSetting, int> kRows[] = {
        {.comboId = IDC_MOSAIC_SIZE,
         .trackBarId = IDC_MOSAIC_SIZE_BAR,
         .field = FieldAccessor<&CMosaicSetting::Size>(),
         .typedMin = 1,
         .typedMax = 4,
         .lists = {{1, 4, 1}},
         .trackBar = {.min = 1, .max = 4, .lineSize = 1, .pageSize = 1, .ticFrequency = 1},
         .validated = true},
        // The grid filter divides by the spacing, so it is at least 1 and
        // checked at OK; above, any typed spacing goes.
        {.comboId = IDC_MOSAIC_GRID,
         .trackBarId = IDC_MOSAIC_GRID_BAR,
         .field = FieldAccessor<&CMosaicSetting::GridSize>(),
         .typedMin = CMosaicSetting::kGridSize.min,
         .lists = {{1, 10, 1}, {15, 30, 5}},
         .trackBar = {.min = 1, .max = 30, .lineSize = 1, .pageSize = 1, .ticFrequency = 1},
         .validated = true},
    };
};

// A colour balance channel: -0.2 to 0.2 in steps of 0.01 on the track bar;
// a typed value within the field's range, which OK does not check again.
template <auto Field>
constexpr CValuePairRow<CColorBalanceSetting, double> ColorBalanceChannelRow(int comboId, int trackBarId)
{
    return {.comboId = comboId,
            .trackBarId = trackBarId,
            .field = FieldAccessor<Field>(),
            .typedMin = CColorBalanceSetting::kChannel.min,
            .typedMax = CColorBalanceSetting::kChannel.max,
            .lists = {{-10, 10, 1}},
            .trackBar = {.min = -20, .max = 20, .pageSize = 10, .ticFrequency = 10},
            .scale = 100.0};
}

// The colour balance: each channel is scaled by 2 to the power of its field,
// shown with two decimals.
template <>
struct CFilterDialogForm<CColorBalanceSetting>
{
    static constexpr WORD IDD = IDD_FILTER_COLOR_BALANCE;
    static constexpr int kDigits = 2;
    static inline const CValuePairRow<CColorBalanceSetting, double> kRows[] = {
        ColorBalanceChannelRow<&CColorBalanceSetting::R>(IDC_COLOR_BALANCE_RED, IDC_COLOR_BALANCE_RED_BAR),
        ColorBalanceChannelRow<&CColorBalanceSetting::G>(IDC_COLOR_BALANCE_GREEN, IDC_COLOR_BALANCE_GREEN_BAR),
        ColorBalanceChannelRow<&CColorBalanceSetting::B>(IDC_COLOR_BALANCE_BLUE, IDC_COLOR_BALANCE_BLUE_BAR),
    };
};

// A level: 0 to 255 typed or on the track bar.
template <auto Field>
constexpr CValuePairRow<CLevelSetting, int> LevelRow(int comboId, int trackBarId, CComboListRange list)
{
    return {.comboId = comboId,
            .trackBarId = trackBarId,
            .field = FieldAccessor<Field>(),
            .typedMin = CLevelSetting::kLevel.min,
            .typedMax = CLevelSetting::kLevel.max,
            .lists = {list},
            .trackBar = {.min = 0, .max = 255, .lineSize = 1, .pageSize = 5, .ticFrequency = 5},
            .validated = true};
}

// The levels: the Lower value turns black and the Upper one white; both in
// range, and apart.
template <>
struct CFilterDialogForm<CLevelSetting>
{
    static constexpr WORD IDD = IDD_FILTER_LEVEL;
    static constexpr int kDigits = 0;
    static inline const CValuePairRow<CLevelSetting, int> kRows[] = {
        LevelRow<&CLevelSetting::Min>(IDC_LEVEL_LOWER, IDC_LEVEL_LOWER_BAR, {0, 10, 1}),
        LevelRow<&CLevelSetting::Max>(IDC_LEVEL_UPPER, IDC_LEVEL_UPPER_BAR, {245, 255, 1}),
    };

    static void Validate(const CFilterDlg<CLevelSetting>& dialog);
};

// The filter's gain is 255 / (Upper - Lower): equal values would divide by
// zero. Lower above Upper is a gain below zero, which stays allowed.
inline void CFilterDialogForm<CLevelSetting>::Validate(const CFilterDlg<CLevelSetting>& dialog)
{
    if (dialog.m_record.Min != dialog.m_record.Max)
        return;
    const HWND upper = ::GetDlgItem(dialog.m_hWnd, IDC_LEVEL_UPPER);
    my::CCtrlException err(my::CException(IDS_LEVELS_EQUAL, GetComboText(upper, false)));
    err.m_ctrl = upper;
    throw err;
}

// The spotlight around the cursor: its Radius, the Lower value the rest
// darkens to (of 255) and the Edge sharpness (2 to its power).
template <>
struct CFilterDialogForm<CSpotlightSetting>
{
    static constexpr WORD IDD = IDD_FILTER_SPOTLIGHT;
    static constexpr int kDigits = 0;
    static inline const CValuePairRow<CSpotlightSetting, int> kRows[] = {
        // The list starts below the track bar's range: 50 puts it at its left end.
        {.comboId = IDC_SPOTLIGHT_RADIUS,
         .trackBarId = IDC_SPOTLIGHT_RADIUS_BAR,
         .field = FieldAccessor<&CSpotlightSetting::Radius>(),
         .typedMin = CSpotlightSetting::kRadius.min,
         .lists = {{50, 50, 50}, {100, 800, 100}},
         .trackBar = {.min = 100, .max = 800, .lineSize = 1, .pageSize = 100, .ticFrequency = 100},
         .validated = true},
        {.comboId = IDC_SPOTLIGHT_MIN,
         .trackBarId = IDC_SPOTLIGHT_MIN_BAR,
         .field = FieldAccessor<&CSpotlightSetting::Min>(),
         .typedMin = CSpotlightSetting::kMin.min,
         .typedMax = CSpotlightSetting::kMin.max,
         .lists = {{0, 250, 10}},
         .trackBar = {.min = 0, .max = 255, .lineSize = 1, .pageSize = 5, .ticFrequency = 5},
         .validated = true},
        {.comboId = IDC_SPOTLIGHT_POWER,
         .trackBarId = IDC_SPOTLIGHT_POWER_BAR,
         .field = FieldAccessor<&CSpotlightSetting::Power>(),
         .typedMin = 0,
         .lists = {{0, 10, 1}},
         .trackBar = {.min = 0, .max = 10, .lineSize = 1, .pageSize = 1, .ticFrequency = 1},
         .validated = true},
    };
};

// The records with a parameter dialog; the program runs each one's through
// the runner table under its record.
using FilterDialogRecords =
    std::tuple<CUnsharpSetting, CMosaicSetting, CColorBalanceSetting, CLevelSetting, CSpotlightSetting>;

}  // namespace fvt
