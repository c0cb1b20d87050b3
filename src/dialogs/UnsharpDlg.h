#pragma once

#include "dialogs/FilterDialogForms.h"

namespace fvt {

using CUnsharpDlg = CFilterDlg<CUnsharpSetting>;

}  // namespace fvt
