#pragma once

#include "app/DialogRunners.h"

namespace fvt {

// Puts the display filters' parameter dialogs into the runner table.
void RegisterFilterDialogs(CDialogRunners& runners);

}  // namespace fvt
