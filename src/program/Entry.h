#pragma once

#include "program/Run.h"

#include <windows.h>

// The body of the process entry: OLE, the common controls' bar classes and
// the application module around the run function, which gets commandLine
// (the program's path first). Returns the exit code.
// A benchmark gives hooks to watch the program it runs in its own process.
int RunEntry(HINSTANCE instance, LPCWSTR commandLine, int showCommand, const CRunHooks& hooks = {});
