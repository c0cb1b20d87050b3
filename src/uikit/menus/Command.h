#pragma once

#include "foundation/ErrorGuard.h"
#include "resources/strings/foundation.h"

class CMsg;

// Base of every user action: menu items, keys, buttons and drops run one.
// A subclass writes only ExecImpl, which checks first and acts only when
// doIt is set, so one body serves both the run and the probe that enables
// a menu item. No exception leaves Exec, ExecSilent or CanExec unless
// Exec is asked to rethrow.
class CCommand
{
public:
    explicit CCommand(CMsg* msg) : m_msg(msg) {}
    // Commands are held by shared pointers of any base; the destructor must
    // reach the concrete class from each.
    virtual ~CCommand() = default;
    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;

    // Runs the body; a failure has its control focused and is shown through
    // m_msg, then thrown again (as my::CCtrlException) when rethrow is set.
    virtual void Exec(bool doIt, bool rethrow);
    // Runs the body for real; a failure stays in m_err, nothing is shown.
    virtual void ExecSilent();
    // Runs only the body's checks; true when they pass. Shows nothing and
    // leaves m_err as the last run left it.
    virtual bool CanExec();

    // Turns whatever the body throws into record (cleared first): a
    // my::CCtrlException keeps its control, the other kinds get none.
    // Nothing escapes.
    template <class TBody>
    static void RunCapturing(my::CCtrlException& record, TBody&& body)
    {
        try {
            InvokeCapturingError(record, body);
        } catch (...) {
            // Building the record itself failed (its text is missing).
            record.m_id = IDS_UNKNOWN_EXCEPTION;
            record.m_ctrl = nullptr;
        }
    }

    const my::CCtrlException& GetErr() const { return m_err; }

    // The body: checks first, acts only when doIt is set. The base does
    // nothing. Public so that a command can run another's body inside its
    // own; the errors then travel with the calling command.
    virtual void ExecImpl(bool doIt);

protected:
    CMsg* const m_msg;  // not owned
    bool m_silent = false;
    my::CCtrlException m_err{CSimpleErr()};

private:
};
