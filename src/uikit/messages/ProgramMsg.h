#pragma once

#include "uikit/messages/MsgDlg.h"

class CSimpleFontSetting;

namespace fvt {

// The program's one message sink: every error and question reaches the user
// in the message dialog IDD_MESSAGE, drawn in the dialog font of the settings.
// Start-up sets the fallback owner once the frame window exists.
class CMsg : public CMsgDlgMsg
{
public:
    static constexpr WORD IDD = IDD_MESSAGE;

    CMsg() : CMsgDlgMsg(IDD) {}

    // Face, style and size of the font, each only when set and changed; a
    // font applied before a message shows in it. Start-up calls it after the
    // settings are read, the settings command after OK.
    void ApplyFontSetting(const CSimpleFontSetting& font);
};

// The program-wide instance. The UI kit's start-up step makes it and its
// end destroys it, so that it goes before the libraries below it; outside a
// run with that step it is made on first use.
CMsg& GetProgramMsg();
void CreateProgramMsg();
void DestroyProgramMsg();

// The sink that commands and dialogs report through: the program's CMsg
// unless a test put another in its place.
::CMsg& GetMsgSink();
// Replaces the sink (null puts the program's back) and returns the previous
// one, which the caller restores.
::CMsg* SetMsgSink(::CMsg* sink);

}  // namespace fvt
