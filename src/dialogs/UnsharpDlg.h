#pragma once

#include "dialogs/FilterDlg.h"
#include "settings/FilterSetting.h"

namespace fvt {

// The unsharp mask's parameters: Amount from "< Blur" to "Sharp >", and the
// Radius of its blur, each shown with one decimal.
class CUnsharpDlg : public CFilterDlgImpl<CUnsharpDlg, CUnsharpSetting, CDoublePair<CUnsharpSetting, 1>, 2>
{
public:
    static constexpr WORD IDD = 150;
    static constexpr int kDigits = 1;
    static const CValuePairRow<CUnsharpSetting, double> kRows[2];
};

}  // namespace fvt
