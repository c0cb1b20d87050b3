#pragma once

#include "dialogs/FilterDlg.h"
#include "settings/FilterSetting.h"

namespace fvt {

// The spotlight around the cursor: its Radius, the Lower value the rest
// darkens to (of 255) and the Edge sharpness (2 to its power).
class CSpotlightDlg : public CFilterDlgImpl<CSpotlightDlg, CSpotlightSetting, CIntPair<CSpotlightSetting>, 3>
{
public:
    static constexpr WORD IDD = 154;
    static constexpr int kDigits = 0;
    static const CValuePairRow<CSpotlightSetting, int> kRows[3];
};

}  // namespace fvt
