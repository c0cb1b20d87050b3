#pragma once

#include "foundation/Exception.h"

#include <windows.h>

class CMsg;
class IRunStepObserver;

// What a caller of the run (a test, a benchmark) may put in place of the
// program's own.
struct CRunHooks
{
    // Shows the error that stopped the construction; null: a Windows
    // message box.
    CMsg* constructionErrors = nullptr;
    // Sees the construction steps as they are walked; null: nothing does.
    IRunStepObserver* observer = nullptr;
};

// The exit code after an error the program cannot run past: a construction
// step failed (its error was shown) or the message loop could not read.
constexpr int kRunFailedExitCode = 2;

// Builds the program's start-up globals and long-lived objects, runs the
// start-up command, creates the document's and the frame's windows, runs
// the message loop and then releases everything in reverse. The exit code:
// 1 after the frame was closed, 0 when the start-up command stopped or a
// window could not be made, kRunFailedExitCode after a failure. The start-up
// command parses commandLine, the program's path first (null: none);
// showCommand is ignored, the frame's first show follows the settings.
int Run(LPCWSTR commandLine, int showCommand, const CRunHooks& hooks = {});

// Shows an error of the start-up that nothing of the program can show,
// through sink, or a Windows message box when it is null.
void ShowStartupError(const CSimpleErr& err, CMsg* sink) noexcept;
