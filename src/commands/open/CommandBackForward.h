#pragma once

#include "commands/open/CommandOpen.h"
#include "commands/table/CommandRoles.h"

#include <windows.h>

#include <memory>

namespace fvt {

// Walks the navigation history: kBackSlot and kForwardSlot, the address bar's
// buttons, and kBackForwardSlot, the mouse's extra buttons through the frame's
// message filter. The history's own record at the new cursor is opened, so
// what the open repairs in it stays there.
class CCommandBackForward : public CCommandOpen, public IMessageCommand
{
public:
    CCommandBackForward(::CMsg* msg, bool forward);

    // The probe fails with IDS_NO_MORE_HISTORY_BACK or
    // IDS_NO_MORE_HISTORY_FORWARD at the history's end; a run there, or while
    // an open runs, does nothing.
    void ExecImpl(bool doIt) override;
    // Runs on an extra button press: the first goes back, the second
    // forward for that one run. True when the message was one of them.
    bool PreTranslate(const MSG& msg) override;

    bool m_forward;
};

std::shared_ptr<::CCommand> MakeCommandBack(::CMsg* msg);
std::shared_ptr<::CCommand> MakeCommandForward(::CMsg* msg);

}  // namespace fvt
