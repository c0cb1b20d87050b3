#pragma once

#include "dialogs/FilterDialogSpecs.h"

namespace fvt {

using CLevelDlg = CFilterDlg<CLevelSetting>;

}  // namespace fvt
