#pragma once

#include "dialogs/FilterDialogForms.h"

namespace fvt {

using CSpotlightDlg = CFilterDlg<CSpotlightSetting>;

}  // namespace fvt
