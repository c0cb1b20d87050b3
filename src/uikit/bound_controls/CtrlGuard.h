#pragma once

#include "foundation/ErrorGuard.h"

#include <windows.h>

class CMsg;

// What a value combo keeps between commits: the last error with the control
// it concerns; message id 0 means no error.
using CtrlErrorState = my::CCtrlException;

// Runs control actions and turns what they throw into one error record: a
// my::CCtrlException keeps its control, every other failure gets none.
class CCtrlGuard
{
public:
    // True when the body ran through; otherwise the error is in m_err.
    template <class TBody>
    bool Run(TBody&& body)
    {
        InvokeCapturingError(m_err, body);
        return m_err.m_id == 0;
    }

    my::CCtrlException m_err{CSimpleErr()};
};

// Shows a guarded action's error: the control it names gets the focus
// first, then the text goes to msg as an error. False when there was one.
bool ShowCtrlError(CMsg& msg, const my::CCtrlException& err);

// A button or list action of a page or dialog: false after its error was
// shown as ShowCtrlError does.
template <class TBody>
bool RunGuardedShowError(CMsg& msg, TBody&& body)
{
    CCtrlGuard guard;
    guard.Run(body);
    return ShowCtrlError(msg, guard.m_err);
}
