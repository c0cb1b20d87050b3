#pragma once

#include <windows.h>

// Removes the calling thread's queued messages of the window from first to
// last (last 0: first alone). Stops at WM_QUIT, which stays queued for the
// message loop.
void PurgeMessages(HWND window, UINT first, UINT last = 0);
