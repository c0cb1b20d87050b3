/*
 * Runs commands whose body is supplied by the test and checks what becomes of an exception thrown
 * there. Exec, ExecSilent and CanExec lead to ExecImpl, which records the run and calls the body.
 * A failure is turned into an error record that the command keeps, shows through its CMsg or
 * throws again, depending on the call. CShownErrors stands in for the message box and notes where
 * the focus was at that moment.
 */
#include "resources/strings/foundation.h"
#include "uikit/menus/Command.h"

#include "atl/AtlException.h"
#include "support/HiddenWindow.h"
#include "uikit/messages/Msg.h"

#include <boost/regex/pattern_except.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Records what a command shows instead of opening a box.
class CShownErrors : public ::CMsg
{
public:
    int ShowError(const CSimpleErr& err) override
    {
        m_shown.push_back(err);
        // Taken while the error is being shown, because the command must have moved the focus by
        // then and not afterwards.
        m_focusAtShow = ::GetFocus();
        return IDOK;
    }

    std::vector<CSimpleErr> m_shown;
    HWND m_focusAtShow = nullptr;
};

// A command whose body is the test's.
class CBodyCommand : public CCommand
{
public:
    explicit CBodyCommand(CMsg* msg) : CCommand(msg) {}

    // When empty, the command succeeds without doing anything.
    std::function<void(bool)> m_body;
    // One entry for each run: true for carrying the command out, false for the checks alone.
    std::vector<bool> m_runs;

protected:
    void ExecImpl(bool doIt) override
    {
        // Noted before the body is called, as the body may throw and the run still counts.
        m_runs.push_back(doIt);
        if (m_body)
            m_body(doIt);
    }
};

// A window with two edits, shown so that the focus can move between them.
class CFocusWindow
{
public:
    // The first edit starts with the focus, so a move to the second one can be seen.
    CFocusWindow()
    {
        m_window.ShowOnTop();
        for (HWND& edit : m_edits)
            edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, m_window.Handle(),
                                     nullptr, nullptr, nullptr);
        ::SetFocus(m_edits[0]);
    }

    fvt_test::CHiddenWindow m_window;
    HWND m_edits[2] = {};
};

struct CaughtCase
{
    const char* name;
    std::function<void()> thrower;
    UINT id;
    HRESULT hr;
    std::wstring text;  // empty: not compared
};

// Builds the expected record from the same error, so the regex case compares id and text without
// spelling them out.
CSimpleErr RegexRecord(const boost::regex_error& error)
{
    CSimpleErr err;
    err.SetRegexError(error);
    return err;
}

}  // namespace

TEST(Command, CatchTableTurnsEachKindIntoItsRecord)
{
    const boost::regex_error regexError(boost::regex_constants::error_brack);
    const CSimpleErr regexRecord = RegexRecord(regexError);
    // An id of 0 means no error, and the regex case would then prove nothing.
    ASSERT_NE(regexRecord.m_id, 0u);
    const std::vector<CaughtCase> cases = {
        {"my::CException", [] { throw my::CException(IDS_INTERNAL_ERROR, L"x"); }, IDS_INTERNAL_ERROR, S_OK, L""},
        {"regex_error", [&] { throw regexError; }, regexRecord.m_id, S_OK, regexRecord.m_text},
        {"std::exception", [] { throw std::runtime_error("boom"); }, IDS_STD_EXCEPTION, S_OK,
         L"A standard exception occurred: boom"},
        {"CAtlException", [] { throw ATL::CAtlException(E_OUTOFMEMORY); }, IDS_ATL_EXCEPTION, E_OUTOFMEMORY, L""},
        {"int", [] { throw 5; }, IDS_UNKNOWN_EXCEPTION, S_OK, L"An unknown exception occurred"},
    };
    CFocusWindow window;
    for (const CaughtCase& c : cases) {
        SCOPED_TRACE(c.name);
        CShownErrors msg;
        CBodyCommand command(&msg);
        // A control error first, so a control left behind would show.
        command.m_body = [&](bool) { throw my::CCtrlException(window.m_edits[1], IDS_INTERNAL_ERROR); };
        // Carries the command out and keeps the exception inside. The error's control takes the
        // focus, so it is set back to the first edit before the case itself runs.
        command.Exec(true, false);
        ::SetFocus(window.m_edits[0]);
        command.m_body = [&](bool) { c.thrower(); };
        command.Exec(true, false);
        EXPECT_EQ(command.GetErr().m_id, c.id);
        EXPECT_EQ(command.GetErr().m_hr, c.hr);
        if (!c.text.empty()) {
            EXPECT_EQ(command.GetErr().m_text, c.text);
        }
        EXPECT_EQ(command.GetErr().m_ctrl, nullptr);
        // The first entry is the control error and the second is the case's own, hence index 1
        // below.
        ASSERT_EQ(msg.m_shown.size(), 2u);
        EXPECT_EQ(msg.m_shown[1].m_id, c.id);
        EXPECT_EQ(msg.m_focusAtShow, window.m_edits[0]) << "no control gets the focus";
    }
}

TEST(Command, ControlErrorKeepsItsControlWhichGetsTheFocus)
{
    CFocusWindow window;
    CShownErrors msg;
    CBodyCommand command(&msg);
    command.m_body = [&](bool) { throw my::CCtrlException(window.m_edits[1], IDS_INTERNAL_ERROR); };
    command.Exec(true, false);
    EXPECT_EQ(command.GetErr().m_id, IDS_INTERNAL_ERROR);
    EXPECT_EQ(command.GetErr().m_ctrl, window.m_edits[1]);
    // The control already had the focus when the error was shown, and it still has it afterwards.
    EXPECT_EQ(msg.m_focusAtShow, window.m_edits[1]);
    EXPECT_EQ(::GetFocus(), window.m_edits[1]);
}

TEST(Command, SuccessClearsTheLastError)
{
    CShownErrors msg;
    CBodyCommand command(&msg);
    command.m_body = [](bool) { throw my::CException(IDS_INTERNAL_ERROR); };
    command.Exec(true, false);
    command.m_body = nullptr;
    command.Exec(true, false);
    // Id 0 stands for no error: the successful run wiped the record, while the list of shown
    // errors keeps its single entry.
    EXPECT_EQ(command.GetErr().m_id, 0u);
    EXPECT_EQ(msg.m_shown.size(), 1u);
    EXPECT_EQ(command.m_runs, (std::vector<bool>{true, true}));
}

TEST(Command, CanExecProbesWithoutTouchingTheError)
{
    CShownErrors msg;
    CBodyCommand command(&msg);
    command.m_body = [](bool) { throw my::CException(IDS_INTERNAL_ERROR); };
    command.ExecSilent();
    EXPECT_EQ(command.GetErr().m_id, IDS_INTERNAL_ERROR);
    // Throws a different id from the stored one, so an overwritten record would show.
    command.m_body = [](bool) { throw my::CException(IDS_UNKNOWN_EXCEPTION); };
    EXPECT_FALSE(command.CanExec());
    EXPECT_EQ(command.GetErr().m_id, IDS_INTERNAL_ERROR);
    command.m_body = nullptr;
    EXPECT_TRUE(command.CanExec());
    EXPECT_EQ(command.GetErr().m_id, IDS_INTERNAL_ERROR);
    EXPECT_TRUE(msg.m_shown.empty());
    // ExecSilent ran the body with true, and each of the two CanExec calls ran it with false.
    EXPECT_EQ(command.m_runs, (std::vector<bool>{true, false, false}));
}

TEST(Command, ExecSilentKeepsTheErrorAndShowsNothing)
{
    CShownErrors msg;
    CBodyCommand command(&msg);
    command.m_body = [](bool) { throw std::runtime_error("quiet"); };
    command.ExecSilent();
    EXPECT_EQ(command.GetErr().m_id, IDS_STD_EXCEPTION);
    EXPECT_TRUE(msg.m_shown.empty());
}

TEST(Command, ExecWithRethrowShowsThenThrows)
{
    CShownErrors msg;
    CBodyCommand command(&msg);
    command.m_body = [](bool) { throw my::CException(IDS_INTERNAL_ERROR, L"why"); };
    try {
        command.Exec(true, true);
        // Reached only when Exec returns normally; FAIL then ends the test.
        FAIL() << "nothing thrown";
    } catch (const my::CCtrlException& e) {
        // The body threw a CException, but what comes out is a CCtrlException with the id and text
        // of the command's own record.
        EXPECT_EQ(e.m_id, IDS_INTERNAL_ERROR);
        EXPECT_EQ(e.m_text, command.GetErr().m_text);
        ASSERT_EQ(msg.m_shown.size(), 1u) << "shown before thrown";
        EXPECT_EQ(msg.m_shown[0].m_text, e.m_text);
    }
    command.m_body = nullptr;
    // With a successful run there is nothing to throw again, even when rethrowing is asked for.
    EXPECT_NO_THROW(command.Exec(true, true));
}

TEST(Command, ExecFalseRunsOnlyTheChecks)
{
    CShownErrors msg;
    CBodyCommand command(&msg);
    // Fails in the checking pass alone, so an error here proves that the body was given false.
    command.m_body = [](bool doIt) {
        if (!doIt)
            throw my::CException(IDS_INTERNAL_ERROR);
    };
    command.Exec(false, false);
    EXPECT_EQ(command.GetErr().m_id, IDS_INTERNAL_ERROR);
    // A failed check is shown just like a failed run.
    EXPECT_EQ(msg.m_shown.size(), 1u);
    EXPECT_EQ(command.m_runs, (std::vector<bool>{false}));
}

TEST(Command, BaseBodyDoesNothingAndCanRun)
{
    CShownErrors msg;
    CCommand command(&msg);
    EXPECT_TRUE(command.CanExec());
    command.Exec(true, false);
    EXPECT_EQ(command.GetErr().m_id, 0u);
    EXPECT_TRUE(msg.m_shown.empty());
}
