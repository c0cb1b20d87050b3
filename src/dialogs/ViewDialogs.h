#pragma once

namespace fvt {

struct CDialogRunners;

// Puts the dialogs that tune the view into the table: the loupe, the wipe
// transition and the custom ratio.
void RegisterViewDialogs(CDialogRunners& runners);

}  // namespace fvt
