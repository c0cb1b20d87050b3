/*
 * Turns an error from a dialog's field checks into a shown message and a false result.
 */
#include "settings_dialog/ToolDlg.h"

#include "uikit/bound_controls/CtrlGuard.h"
#include "uikit/messages/ProgramMsg.h"

bool ValidateShowingError(ATL::CDialogWT<ATL::CWindowW>& dialog)
{
    return RunGuardedShowError(fvt::GetMsgSink(), [&] { dialog.ValidateCtrls(); });
}
