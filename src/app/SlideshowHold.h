#pragma once

#include <windows.h>

namespace fvt {

// The call that keeps the display on while a slideshow plays:
// SetThreadExecutionState unless a test puts its own. Answers the call it
// replaced; null puts the system's back.
using KeepDisplayOnFunction = EXECUTION_STATE(WINAPI*)(EXECUTION_STATE flags);
KeepDisplayOnFunction SetKeepDisplayOnFunction(KeepDisplayOnFunction function);
void KeepDisplayOn();

// Whether the user is busy with the program: a second visible top-level
// window of this thread that has an area (a menu, a dialog, a message box,
// another frame), or, while a window of this thread is active, Ctrl, Shift
// or a mouse button held. Keys held over another program do not count.
bool IsUserBusy();

}  // namespace fvt
