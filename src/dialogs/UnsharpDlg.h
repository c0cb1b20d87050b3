#pragma once

#include "dialogs/FilterDialogSpecs.h"

namespace fvt {

using CUnsharpDlg = CFilterDlg<CUnsharpSetting>;

}  // namespace fvt
