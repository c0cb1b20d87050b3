#include "dialogs/ColorBalanceDlg.h"

namespace fvt {

namespace {

// -0.2 to 0.2 in steps of 0.01 on the track bar; a typed value within the
// field's range, which OK does not check again.
template <auto Field>
constexpr CValuePairRow<CColorBalanceSetting, double> ChannelRow(int comboId)
{
    return {.comboId = comboId,
            .trackBarId = comboId + 1,
            .field = FieldAccessor<Field>(),
            .typedMin = CColorBalanceSetting::kChannel.min,
            .typedMax = CColorBalanceSetting::kChannel.max,
            .lists = {{-10, 10, 1}},
            .trackBar = {.min = -20, .max = 20, .pageSize = 10, .ticFrequency = 10},
            .scale = 100.0};
}

}  // namespace

const CValuePairRow<CColorBalanceSetting, double> CColorBalanceDlg::kRows[3] = {
    ChannelRow<&CColorBalanceSetting::R>(417),
    ChannelRow<&CColorBalanceSetting::G>(419),
    ChannelRow<&CColorBalanceSetting::B>(421),
};

}  // namespace fvt
