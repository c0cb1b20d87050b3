/*
 * Runs a command's body through RunCapturing, so a failure ends as a record: Exec shows it,
 * ExecSilent leaves it in m_err, and CanExec only tests its id.
 */
#include "uikit/menus/Command.h"

#include "uikit/bound_controls/CtrlGuard.h"
#include "uikit/messages/Msg.h"

void CCommand::Exec(bool doIt, bool rethrow)
{
    m_silent = false;
    RunCapturing(m_err, [this, doIt] { ExecImpl(doIt); });
    if (m_err.m_id == 0)
        return;
    ShowCtrlError(*m_msg, m_err);
    if (rethrow)
        throw m_err;
}

void CCommand::ExecSilent()
{
    m_silent = true;
    RunCapturing(m_err, [this] { ExecImpl(true); });
}

bool CCommand::CanExec()
{
    m_silent = true;
    my::CCtrlException record{CSimpleErr()};
    RunCapturing(record, [this] { ExecImpl(false); });
    return record.m_id == 0;
}

void CCommand::ExecImpl(bool)
{
}
