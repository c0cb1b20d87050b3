#include "settings_dialog/ToolDlg.h"

#include "uikit/CtrlGuard.h"
#include "uikit/ProgramMsg.h"

bool ValidateShowingError(ATL::CDialogWT<ATL::CWindowW>& dialog)
{
    return RunGuardedShowError(fvt::GetMsgSink(), [&] { dialog.ValidateCtrls(); });
}
