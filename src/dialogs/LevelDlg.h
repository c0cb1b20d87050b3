#pragma once

#include "dialogs/FilterDlg.h"
#include "settings/FilterSetting.h"

namespace fvt {

// The levels: the Lower value turns black and the Upper one white.
class CLevelDlg : public CFilterDlgImpl<CLevelDlg, CLevelSetting, CIntPair<CLevelSetting>, 2>
{
public:
    static constexpr WORD IDD = 153;
    static constexpr int kDigits = 0;
    static const CValuePairRow<CLevelSetting, int> kRows[2];

    // Both values in range, and apart.
    void ValidateCtrls() override;
};

}  // namespace fvt
