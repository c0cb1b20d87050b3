#pragma once

#include "dialogs/FilterDialogForms.h"

namespace fvt {

using CColorBalanceDlg = CFilterDlg<CColorBalanceSetting>;

}  // namespace fvt
