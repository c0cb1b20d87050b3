// Wine's own floor for a windowed program: a bare top-level window of the
// default size, painted white, and nothing else. scripts/bench-view-peers
// starts it as it starts the viewer, so that the viewer's first pixel can be
// read against the start of Wine itself. With "d3d" the window is filled
// through a Direct3D device (DeviceFloor.h): the floor of a program that
// draws so, and its memory above the bare window's. With "key" the window
// turns from white to black and back on every key pressed: Wine's floor for
// a key's first changed frame (scripts/bench-paging); with "d3dkey" the same
// through the Direct3D device, each key a new frame presented. With
// "d3dresize" it prints what a size change costs a bare device (a reset to
// the new client size before the next frame) against a steady frame, and
// ends.
// Usage: floor.exe [d3d | key | d3dkey | d3dresize]

#include "DeviceFloor.h"

#include <windows.h>

#include <cwchar>

namespace {

// Whether the window shows black; flipped by a key in "key" mode.
bool g_dark = false;
bool g_keyMode = false;
bool g_device = false;
constexpr int kResizeRounds = 20;

void PaintFloor(HWND window)
{
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(window, &paint);
    ::FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(::GetStockObject(g_dark ? BLACK_BRUSH : WHITE_BRUSH)));
    ::EndPaint(window, &paint);
}

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        if (!g_keyMode)
            break;
        g_dark = !g_dark;
        if (g_device)
            PresentThroughDevice(window, g_dark ? 0xFF000000 : 0xFFFFFFFF);
        else
            ::InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        if (g_device)
            break;
        PaintFloor(window);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show)
{
    g_device = std::wcscmp(commandLine, L"d3d") == 0 || std::wcscmp(commandLine, L"d3dkey") == 0;
    g_keyMode = std::wcscmp(commandLine, L"key") == 0 || std::wcscmp(commandLine, L"d3dkey") == 0;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &FloorProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = L"FotivaFloor";
    if (!::RegisterClassW(&windowClass))
        return 1;
    const HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"Floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance,
                                          nullptr);
    if (!window)
        return 1;
    ::ShowWindow(window, show);
    ::UpdateWindow(window);
    if (std::wcscmp(commandLine, L"d3dresize") == 0)
        return MeasureResizes(window, kResizeRounds) ? 0 : 1;
    if (g_device && !PresentThroughDevice(window))
        return 1;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
