#pragma once

#include <windows.h>

// Ticks of a window's polling or frame timer start no idle pass of the
// thread's message loop (CMessageLoop::AddTickMessage): at ten or sixty a
// second the frame's pass over the command states would cost most of a core
// while nothing changes. The window posts itself WM_NULL after a tick that
// changed something those states show. Without a loop on the thread (tests
// that pump by hand) nothing is registered.
void AddQuietTick(HWND window, UINT message);
void RemoveQuietTicks(HWND window);
