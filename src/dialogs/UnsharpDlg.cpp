#include "dialogs/UnsharpDlg.h"

namespace fvt {

const CValuePairRow<CUnsharpSetting, double> CUnsharpDlg::kRows[2] = {
    // -5 to 5 in steps of 0.1 on the track bar; any typed amount.
    {.comboId = 409,
     .trackBarId = 410,
     .field = FieldAccessor<&CUnsharpSetting::Amount>(),
     .lists = {{-50, 50, 10}},
     .trackBar = {.min = -50, .max = 50, .pageSize = 10, .ticFrequency = 10},
     .scale = 10.0},
    // 0.1 to 1 on the track bar; a typed radius has no upper bound.
    {.comboId = 411,
     .trackBarId = 412,
     .field = FieldAccessor<&CUnsharpSetting::Radius>(),
     .typedMin = 0.1,
     .lists = {{1, 10, 1}},
     .trackBar = {.min = 1, .max = 10, .pageSize = 1, .ticFrequency = 1},
     .scale = 10.0,
     .validated = true},
};

}  // namespace fvt
