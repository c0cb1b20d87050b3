#pragma once

#include <windows.h>

#include <ostream>

namespace WTL {
class CMessageFilter;
}

// The MK_ flags of the keys and buttons down now in the thread's input state.
WPARAM GetMouseKeyState();
// The cursor position of the message being processed.
POINT GetMessagePoint();
// True when the points are farther apart than the system's drag distance.
bool IsBeyondDragDistance(POINT a, POINT b);

// Name, window, wParam and lParam of a message for the trace log.
void FormatMessageForTrace(std::wostream& out, const MSG& msg);
// Writes "OnDebug: " and the message to the message log when one is open.
void TraceMessage(const MSG& msg);

// One step of a modal loop: false when the loop must stop (WM_QUIT stays
// queued). An empty queue sleeps 10 ms.
bool PumpOneMessage(WTL::CMessageFilter* filter);
