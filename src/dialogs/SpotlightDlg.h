#pragma once

#include "dialogs/FilterDialogSpecs.h"

namespace fvt {

using CSpotlightDlg = CFilterDlg<CSpotlightSetting>;

}  // namespace fvt
