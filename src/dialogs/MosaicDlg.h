#pragma once

#include "dialogs/FilterDlg.h"
#include "settings/FilterSetting.h"

namespace fvt {

// The mosaic's block Size (below 2 draws no mosaic) and the spacing of its
// Grid lines.
class CMosaicDlg : public CFilterDlgImpl<CMosaicDlg, CMosaicSetting, CIntPair<CMosaicSetting>, 2>
{
public:
    static constexpr WORD IDD = 151;
    static constexpr int kDigits = 0;
    static const CValuePairRow<CMosaicSetting, int> kRows[2];
};

}  // namespace fvt
