#pragma once

#include <windows.h>

#include <ostream>

// Monitor lookups: each fills info (its size set so that the device name is
// filled too) and is false when no monitor is found or its information
// cannot be read.
bool GetMonitorInfoFromHandle(HMONITOR monitor, MONITORINFOEXW& info);
bool GetMonitorInfoFromRect(const RECT& rect, DWORD flags, MONITORINFOEXW& info);
bool GetMonitorInfoFromPoint(POINT point, DWORD flags, MONITORINFOEXW& info);
// At the cursor position of the last message read.
bool GetMonitorInfoAtCursor(DWORD flags, MONITORINFOEXW& info);
bool GetMonitorInfoFromWindow(HWND window, DWORD flags, MONITORINFOEXW& info);
bool GetPrimaryMonitorInfo(MONITORINFOEXW& info);

// Text forms for tracing: "(x, y)", "(left, top)-(right, bottom)" and
// "device, Flags: f, rcMonitor: r, rcWork: r".
void WritePoint(std::wostream& out, POINT point);
void WriteRect(std::wostream& out, const RECT& rect);
void WriteMonitorInfo(std::wostream& out, const MONITORINFOEXW& info);
