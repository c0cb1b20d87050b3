#pragma once

#include <windows.h>

#include <functional>
#include <string>

class CSimpleFontSetting;

namespace fvt {

struct CWipeSetting;

// Asks for the password of an archive, owned by owner: true when the user
// confirmed; password receives the field's text either way.
using PasswordDialogRunner =
    std::function<bool(HWND owner, const std::wstring& archivePath, std::wstring& password)>;
// Shows the About dialog modally, owned by owner, in the dialog font.
using AboutDialogRunner = std::function<void(HWND owner, const CSimpleFontSetting& dialogFont)>;
// Edits a copy of the wipe parameters modally, owned by owner, in the dialog
// font; changed receives the dialog's record after every change. Answers the
// dialog's end code, or -1 when the dialog could not be made.
using WipeDialogRunner = std::function<INT_PTR(HWND owner, const CSimpleFontSetting& dialogFont, CWipeSetting& wipe,
                                               const std::function<void(const CWipeSetting&)>& changed)>;

// The program's modal dialogs, one replaceable runner each. The dialogs live
// in libraries above the frame: the entry function fills the table, tests
// put scripted runners in. An empty runner means the dialog is not there.
struct CDialogRunners
{
    PasswordDialogRunner password;
    AboutDialogRunner about;
    WipeDialogRunner wipe;
};

// The one table of the process. User-interface thread only.
CDialogRunners& GetDialogRunners();

}  // namespace fvt
