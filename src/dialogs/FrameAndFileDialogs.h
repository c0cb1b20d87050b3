#pragma once

namespace fvt {

struct CDialogRunners;

// Puts the runners of the About dialog, the archive password prompt, the
// create-file dialog and the bookmark editor into the table.
void RegisterFrameAndFileDialogs(CDialogRunners& runners);

}  // namespace fvt
