#pragma once

#include "app/DialogRunners.h"

#include <windows.h>

class CSetting;

namespace fvt {

// The settings sheet over the request's owner, opened at its start page,
// its preview drawing on its device, in the dialog font of current, its
// pages loaded from current. working receives the sheet's working copy:
// current with what OK stored. The sheet's result: IDOK when confirmed.
INT_PTR RunSettingDialog(const CSettingDialogRequest& request, const CSetting& current, CSetting& working);

// Puts the settings sheet into the program's dialog-runner table.
void RegisterSettingDialog(CDialogRunners& runners);

}  // namespace fvt
