/*
 * Turns a window, rectangle, point or the cursor position into a monitor handle, with
 * GetMonitorInfoFromHandle as the common end, and writes the results as text. When the flags allow
 * no fallback and nothing matches, the handle is null, the result false and info unchanged.
 */
#include "uikit/windows/MonitorInfo.h"

#include <climits>

bool GetMonitorInfoFromHandle(HMONITOR monitor, MONITORINFOEXW& info)
{
    if (!monitor)
        return false;
    info = {};
    // GetMonitorInfoW tells by this size that the larger structure with szDevice is passed.
    info.cbSize = sizeof info;
    return ::GetMonitorInfoW(monitor, &info) != FALSE;
}

bool GetMonitorInfoFromRect(const RECT& rect, DWORD flags, MONITORINFOEXW& info)
{
    return GetMonitorInfoFromHandle(::MonitorFromRect(&rect, flags), info);
}

bool GetMonitorInfoFromPoint(POINT point, DWORD flags, MONITORINFOEXW& info)
{
    return GetMonitorInfoFromHandle(::MonitorFromPoint(point, flags), info);
}

bool GetMonitorInfoAtCursor(DWORD flags, MONITORINFOEXW& info)
{
    // This is the cursor position of the last message retrieved, which may differ from where the
    // cursor is now.
    const DWORD position = ::GetMessagePos();
    const POINT point{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    return GetMonitorInfoFromPoint(point, flags, info);
}

bool GetMonitorInfoFromWindow(HWND window, DWORD flags, MONITORINFOEXW& info)
{
    return GetMonitorInfoFromHandle(::MonitorFromWindow(window, flags), info);
}

bool GetPrimaryMonitorInfo(MONITORINFOEXW& info)
{
    // The point lies on no monitor, so the flag makes the system return the primary one.
    return GetMonitorInfoFromPoint({INT_MIN, INT_MIN}, MONITOR_DEFAULTTOPRIMARY, info);
}

void WritePoint(std::wostream& out, POINT point)
{
    out << L"(" << point.x << L", " << point.y << L")";
}

void WriteRect(std::wostream& out, const RECT& rect)
{
    // Writes the corners as in (0, 0)-(1920, 1080).
    WritePoint(out, {rect.left, rect.top});
    out << L"-";
    WritePoint(out, {rect.right, rect.bottom});
}

void WriteMonitorInfo(std::wostream& out, const MONITORINFOEXW& info)
{
    out << info.szDevice << L", Flags: " << info.dwFlags << L", rcMonitor: ";
    WriteRect(out, info.rcMonitor);
    out << L", rcWork: ";
    WriteRect(out, info.rcWork);
}
