#pragma once

#include <windows.h>

class CSetting;

namespace fvt {

struct CDialogRunners;

// The settings sheet over owner, opened at the page with the dialog id
// startPage (0: the first), in the dialog font of current, its pages
// loaded from current. working receives the sheet's working copy: current
// with what OK stored. The sheet's result: IDOK when confirmed.
INT_PTR RunSettingDialog(HWND owner, int startPage, const CSetting& current, CSetting& working);

// Puts the settings sheet into the program's dialog-runner table.
void RegisterSettingDialog(CDialogRunners& runners);

}  // namespace fvt
