#pragma once

#include "commands/table/ProgramCommand.h"

namespace fvt {

// Puts an image on the clipboard: a target's picture in its original size
// (ID_COPY_AS_ORIGINAL), a target's cell as the view shows it
// (ID_COPY_AS_RESIZED), or the whole view (ID_COPY_AS_SNAPSHOT). The view's
// copies are taken from the screen with the auto-hidden bars, the selection
// marks and the information texts out of the way.
class CCommandCopyAs : public CMainViewCommand
{
public:
    CCommandCopyAs(::CMsg* msg, int id) : CMainViewCommand(msg), m_id(id) {}

    // The original and the resized: IDS_TARGET_FILE_EMPTY, IDS_NO_LAYOUT or
    // IDS_COMMAND_TARGET_NONE without a target; the resized also IDS_NO_LAYOUT
    // when the target's cell is not on the page.
    void ExecImpl(bool doIt) override;

private:
    int m_id;
};

}  // namespace fvt
