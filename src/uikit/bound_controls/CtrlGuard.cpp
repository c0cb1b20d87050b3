/*
 * Reports a captured error; message id 0 returns true without touching focus or messages.
 */
#include "uikit/bound_controls/CtrlGuard.h"

#include "uikit/messages/Msg.h"

bool ShowCtrlError(CMsg& msg, const my::CCtrlException& err)
{
    if (err.m_id == 0)
        return true;
    if (err.m_ctrl)
        ::SetFocus(err.m_ctrl);
    msg.ShowError(err);
    return false;
}
