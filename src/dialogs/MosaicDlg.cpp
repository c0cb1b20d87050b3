#include "dialogs/MosaicDlg.h"

namespace fvt {

const CValuePairRow<CMosaicSetting, int> CMosaicDlg::kRows[2] = {
    {.comboId = 413,
     .trackBarId = 414,
     .field = FieldAccessor<&CMosaicSetting::Size>(),
     .typedMin = 1,
     .typedMax = 4,
     .lists = {{1, 4, 1}},
     .trackBar = {.min = 1, .max = 4, .lineSize = 1, .pageSize = 1, .ticFrequency = 1},
     .validated = true},
    // The grid filter divides by the spacing, so it is at least 1 and
    // checked at OK; above, any typed spacing goes.
    {.comboId = 415,
     .trackBarId = 416,
     .field = FieldAccessor<&CMosaicSetting::GridSize>(),
     .typedMin = CMosaicSetting::kGridSize.min,
     .lists = {{1, 10, 1}, {15, 30, 5}},
     .trackBar = {.min = 1, .max = 30, .lineSize = 1, .pageSize = 1, .ticFrequency = 1},
     .validated = true},
};

}  // namespace fvt
