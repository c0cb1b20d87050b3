#pragma once

#include "dialogs/FilterDialogForms.h"

namespace fvt {

using CLevelDlg = CFilterDlg<CLevelSetting>;

}  // namespace fvt
