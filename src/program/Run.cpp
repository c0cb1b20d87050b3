#include "program/Run.h"

#include "app/CommandSlots.h"
#include "app/MainFrame.h"
#include "commands/startup/CommandInit.h"
#include "commands/startup/CommandInitOpen.h"
#include "commands/table/CommandTable.h"
#include "document/Doc.h"
#include "foundation/ErrorGuard.h"
#include "program/ProgramGlobals.h"
#include "program/RunObjects.h"
#include "program/RunSteps.h"
#include "uikit/messages/Msg.h"
#include "uikit/messages/ProgramMsg.h"

#include <optional>

namespace {

// A window that must be gone before the teardown: the frame's destroy
// handler runs the quit command, which still needs every object.
template <class TWindow>
class CWindowDestroyer
{
public:
    explicit CWindowDestroyer(TWindow& window) : m_window(window) {}
    ~CWindowDestroyer()
    {
        if (m_window.IsWindow())
            m_window.DestroyWindow();
    }
    CWindowDestroyer(const CWindowDestroyer&) = delete;
    CWindowDestroyer& operator=(const CWindowDestroyer&) = delete;

private:
    TWindow& m_window;
};

// While the frame's window lives it owns the messages shown with no active
// window; afterwards a message has no owner rather than a dead one. The
// frame's destroy posts WM_QUIT, which no loop reads once the run ends: it is
// taken off the queue so that a caller's own loop does not end at once.
class CFrameWindowScope
{
public:
    explicit CFrameWindowScope(fvt::CMainFrame& frame) : m_destroyer(frame) {}
    ~CFrameWindowScope()
    {
        fvt::GetProgramMsg().m_fallbackOwner = nullptr;
        MSG quit;
        ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    CFrameWindowScope(const CFrameWindowScope&) = delete;
    CFrameWindowScope& operator=(const CFrameWindowScope&) = delete;

private:
    CWindowDestroyer<fvt::CMainFrame> m_destroyer;
};

template <class TCommand>
TCommand& GetStartupCommand(const CCommandTable& commands, size_t slot)
{
    auto* command = dynamic_cast<TCommand*>(commands.Slot(slot).get());
    if (!command)
        ThrowInternalError(L"Run\na start-up command is missing");
    return *command;
}

// The start-up command parses the command line; what the line asks for goes
// to the first open and to the frame. Then the windows and the loop.
int RunWindows(CRunObjects& objects, LPCWSTR commandLine)
{
    auto& init = GetStartupCommand<fvt::CCommandInit>(*objects.commands, fvt::kInitSlot);
    init.m_commandLine = commandLine ? commandLine : L"";
    fvt::RunInitCommand(init);
    if (init.m_quit)
        return 0;
    GetStartupCommand<fvt::CCommandInitOpen>(*objects.commands, fvt::kInitOpenSlot).m_path =
        init.m_arguments.m_path;
    objects.frame->m_showStartTime = init.m_arguments.m_showStartTime;
    objects.frame->m_deferHiddenBars = true;

    if (!objects.doc->CreateDocWindow())
        return 0;
    const CWindowDestroyer<fvt::CDoc> docWindow(*objects.doc);

    const CFrameWindowScope frameWindow(*objects.frame);
    const HWND frame = objects.frame->CreateEx();
    if (!frame)
        return 0;
    fvt::GetProgramMsg().m_fallbackOwner = frame;
    return objects.loop->Run();
}

}  // namespace

void ShowStartupError(const CSimpleErr& err, CMsg* sink) noexcept
{
    try {
        CMessageBoxMsg box;
        (sink ? *sink : box).ShowError(err);
    } catch (...) {
        // Nothing is left to show it with; the exit code still tells.
    }
}

int Run(LPCWSTR commandLine, int, const CRunHooks& hooks)
{
    std::optional<CStartupGlobals> globals;
    CRunObjects objects;
    std::optional<CBuiltSteps> built;
    int exitCode = kRunFailedExitCode;
    CSimpleErr err;
    InvokeCapturingError(err, [&] {
        BuildProgramGlobals(globals);
        built.emplace(GetRunSteps(), objects, hooks.observer);
        exitCode = RunWindows(objects, commandLine);
    });
    if (err.m_id) {
        ShowStartupError(err, hooks.constructionErrors);
        return kRunFailedExitCode;
    }
    return exitCode;
}
