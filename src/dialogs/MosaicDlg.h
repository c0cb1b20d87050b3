#pragma once

#include "dialogs/FilterDialogSpecs.h"

namespace fvt {

using CMosaicDlg = CFilterDlg<CMosaicSetting>;

}  // namespace fvt
