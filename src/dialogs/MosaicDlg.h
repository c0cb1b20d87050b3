#pragma once

#include "dialogs/FilterDialogForms.h"

namespace fvt {

using CMosaicDlg = CFilterDlg<CMosaicSetting>;

}  // namespace fvt
