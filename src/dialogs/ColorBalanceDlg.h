#pragma once

#include "dialogs/FilterDlg.h"
#include "settings/FilterSetting.h"

namespace fvt {

// The colour balance: each channel is scaled by 2 to the power of its
// field, shown with two decimals.
class CColorBalanceDlg
    : public CFilterDlgImpl<CColorBalanceDlg, CColorBalanceSetting, CDoublePair<CColorBalanceSetting, 2>, 3>
{
public:
    static constexpr WORD IDD = 152;
    static constexpr int kDigits = 2;
    static const CValuePairRow<CColorBalanceSetting, double> kRows[3];
};

}  // namespace fvt
