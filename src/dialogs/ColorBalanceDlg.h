#pragma once

#include "dialogs/FilterDialogSpecs.h"

namespace fvt {

using CColorBalanceDlg = CFilterDlg<CColorBalanceSetting>;

}  // namespace fvt
