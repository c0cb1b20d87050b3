#pragma once

#include <windows.h>

namespace WTL {
class CMessageFilter;
}

// One step of the loop of a modeless window run as if modal: keyboard and
// mouse input for windows outside modal (when given) is dropped, an empty
// queue waits idleMs at most for the next message. False when the thread is quitting; WM_QUIT then stays
// queued for the enclosing loop.
bool PumpMessage(HWND modal, DWORD idleMs, WTL::CMessageFilter* filter, const wchar_t* traceName);

// One step of a modal loop: false when the loop must stop (WM_QUIT stays
// queued). An empty queue sleeps 10 ms.
bool PumpOneMessage(WTL::CMessageFilter* filter);

// A message other than WM_QUIT is waiting (peeked, not removed).
bool HasPendingMessage(MSG& msg);

// Writes "name: message" to the message log, unless name is null, no log
// is open or the message is WM_PAINT or WM_TIMER.
void TraceNamedMessage(const wchar_t* traceName, const MSG& msg);
