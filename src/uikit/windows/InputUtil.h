#pragma once

#include <windows.h>

#include <ostream>
#include <string>

// The MK_ flags of the keys and buttons down now in the thread's input state.
WPARAM GetMouseKeyState();
// The point a mouse message or GetMessagePos packs into its two signed
// 16-bit halves.
inline POINT PointFromLParam(LPARAM packed)
{
    return {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
}
// The cursor position of the message being processed.
POINT GetMessagePoint();
// True when the points are farther apart than the system's drag distance.
bool IsBeyondDragDistance(POINT a, POINT b);

// Name, window, wParam and lParam of a message for the trace log.
void FormatMessageForTrace(std::wostream& out, const MSG& msg);
// Writes prefix and the message as one line to the message log when one is
// open.
void TraceMessageLine(const std::wstring& prefix, const MSG& msg);
// The same with the prefix "OnDebug: ".
void TraceMessage(const MSG& msg);
