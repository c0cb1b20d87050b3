/*
 * Describes the three number rows of the spotlight dialog as data. Each row ties one field of the
 * setting to a combo box and a track bar, with the limits for typing, the list entries and the
 * bar's range.
 */
#include "dialogs/SpotlightDlg.h"

namespace fvt {

// Lists read as first, last and step: the second row offers 0, 10, 20 up to 250, while its bar
// goes on to 255.
const CValuePairRow<CSpotlightSetting, int> CSpotlightDlg::kRows[3] = {
    // The list starts below the track bar's range: 50 puts it at its left end.
    {.comboId = 427,
     .trackBarId = 428,
     .field = FieldAccessor<&CSpotlightSetting::Radius>(),
     .typedMin = CSpotlightSetting::kRadius.min,
     .lists = {{50, 50, 50}, {100, 800, 100}},
     .trackBar = {.min = 100, .max = 800, .lineSize = 1, .pageSize = 100, .ticFrequency = 100},
     .validated = true},
    {.comboId = 429,
     .trackBarId = 430,
     .field = FieldAccessor<&CSpotlightSetting::Min>(),
     .typedMin = CSpotlightSetting::kMin.min,
     .typedMax = CSpotlightSetting::kMin.max,
     .lists = {{0, 250, 10}},
     .trackBar = {.min = 0, .max = 255, .lineSize = 1, .pageSize = 5, .ticFrequency = 5},
     .validated = true},
    {.comboId = 431,
     .trackBarId = 432,
     .field = FieldAccessor<&CSpotlightSetting::Power>(),
     .typedMin = 0,
     .lists = {{0, 10, 1}},
     .trackBar = {.min = 0, .max = 10, .lineSize = 1, .pageSize = 1, .ticFrequency = 1},
     .validated = true},
};

}  // namespace fvt
