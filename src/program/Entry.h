#pragma once

#include <windows.h>

// The body of the process entry: OLE, the common controls' bar classes and
// the application module around the run function. Returns the exit code.
int RunEntry(HINSTANCE instance, LPCWSTR commandLine, int showCommand);
