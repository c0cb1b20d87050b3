/*
 * Runs a real message loop on a hidden window and compares a log of what happened with the
 * expected order. The window's handler, a message filter and an idle handler all append to the
 * same log. The idle handler drives the scenario: each pass posts the messages of the next stage,
 * and the last one posts the quit message that ends Run. A separate test checks that a loop is
 * registered with the module for just as long as it lives.
 */
#include "program/AutoMessageLoop.h"
#include "resources/strings/foundation.h"

#include "foundation/Exception.h"
#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::wstring>;

constexpr UINT kClaimed = WM_APP + 1;
constexpr UINT kBurst = WM_APP + 2;
constexpr UINT kCaretBlink = 0x0118;
constexpr UINT_PTR kTimerId = 7;

// An empty name marks a message the tests do not follow; the handler then declines it and logs
// nothing, so stray system messages cannot upset the comparison.
std::wstring MessageName(UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE:
        return L"mouse move";
    case WM_NCMOUSEMOVE:
        return L"nc mouse move";
    case WM_PAINT:
        return L"paint";
    case WM_TIMER:
        return L"timer";
    case kCaretBlink:
        return L"caret blink";
    case kClaimed:
        return L"claimed";
    case kBurst:
        return L"burst";
    default:
        return L"";
    }
}

// Logs what reaches the test window.
fvt_test::CHiddenWindow::Handler LoggingHandler(Log& log, const HWND& window)
{
    // The window handle is captured by reference because it is assigned only after the window
    // exists, while messages already arrive during its creation.
    return [&log, &window](UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        const std::wstring name = MessageName(message);
        if (name.empty())
            return false;
        log.push_back(L"dispatched " + name);
        // A timer set with SetTimer repeats; without this a second tick could add entries to the
        // log.
        if (message == WM_TIMER)
            ::KillTimer(window, wParam);
        result = 0;
        return true;
    };
}

class CClaimingFilter : public WTL::CMessageFilter
{
public:
    explicit CClaimingFilter(Log& log) : m_log(log) {}

    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message != kClaimed)
            return FALSE;
        m_log.push_back(L"claimed by the filter");
        // TRUE tells the loop the message is dealt with, so it is not dispatched and no
        // "dispatched claimed" appears in the log.
        return TRUE;
    }

private:
    Log& m_log;
};

// Each idle pass logs itself and sets off the next stage of the scenario.
class CScriptedIdle : public WTL::CIdleHandler
{
public:
    CScriptedIdle(Log& log, HWND window) : m_log(log), m_window(window) {}

    BOOL OnIdle() override
    {
        m_log.push_back(L"idle");
        switch (m_passes++) {
        case 0:
            // None of these may start an idle pass: only the timer, which
            // comes once the queue has run empty, ends the stage.
            ::PostMessageW(m_window, WM_MOUSEMOVE, 0, 0);
            ::PostMessageW(m_window, WM_NCMOUSEMOVE, 0, 0);
            ::PostMessageW(m_window, kCaretBlink, 0, 0);
            ::PostMessageW(m_window, WM_PAINT, 0, 0);
            ::SetTimer(m_window, kTimerId, 100, nullptr);
            break;
        // Three messages queued together must be followed by a single idle pass, since the queue
        // runs empty only after the third.
        case 1:
            for (int i = 0; i < 3; ++i)
                ::PostMessageW(m_window, kBurst, 0, 0);
            break;
        // A message the filter takes still counts as activity: the next idle pass depends on it.
        case 2:
            ::PostMessageW(m_window, kClaimed, 0, 0);
            break;
        default:
            ::PostQuitMessage(5);
            break;
        }
        // No further pass is asked for, so the next one has to be brought about by a message.
        return FALSE;
    }

private:
    Log& m_log;
    HWND m_window;
    int m_passes = 0;
};

TEST(AutoMessageLoop, IsTheThreadsLoopWhileItLives)
{
    {
        CAutoMessageLoop loop(_Module);
        EXPECT_EQ(&loop, _Module.GetMessageLoop());
        try {
            // The constructor has to throw. The check after the catch then shows that the failed
            // attempt neither replaced nor removed the first loop.
            CAutoMessageLoop second(_Module);
            ADD_FAILURE() << "a second loop on the thread was registered";
        } catch (const my::CException& e) {
            EXPECT_EQ(IDS_INTERNAL_ERROR, e.m_id);
        }
        EXPECT_EQ(&loop, _Module.GetMessageLoop());
    }
    // The inner block has ended, so the loop's destructor has run and must have unregistered it.
    EXPECT_EQ(nullptr, _Module.GetMessageLoop());
}

TEST(AutoMessageLoop, RunsOneIdlePassPerBurstAndNoneForMovesAndPainting)
{
    Log log;
    // The log and the handle are declared before the window, so they outlive it and the handler's
    // references stay valid while it is destroyed.
    HWND handle = nullptr;
    const fvt_test::CHiddenWindow window(LoggingHandler(log, handle));
    handle = window.Handle();

    CAutoMessageLoop loop(_Module);
    CClaimingFilter filter(log);
    CScriptedIdle idle(log, window.Handle());
    loop.AddMessageFilter(&filter);
    loop.AddIdleHandler(&idle);
    EXPECT_EQ(5, loop.Run());
    EXPECT_EQ((Log{L"idle", L"dispatched mouse move", L"dispatched nc mouse move", L"dispatched caret blink",
                   L"dispatched paint", L"dispatched timer", L"idle", L"dispatched burst", L"dispatched burst",
                   L"dispatched burst", L"idle", L"claimed by the filter", L"idle"}),
              log);
}

}  // namespace
