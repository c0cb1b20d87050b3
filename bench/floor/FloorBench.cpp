// Wine's own floor for a windowed program: a bare top-level window of the
// default size, painted white, and nothing else. scripts/bench-view-peers
// starts it as it starts the viewer, so that the viewer's first pixel can be
// read against the start of Wine itself. With "d3d" the window is filled
// through a Direct3D device (DeviceFloor.h): the floor of a program that
// draws so, and its memory above the bare window's.
// Usage: floor.exe [d3d]

#include "DeviceFloor.h"

#include <windows.h>

#include <cwchar>

namespace {

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show)
{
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
    if (std::wcscmp(commandLine, L"d3d") == 0 && !PresentThroughDevice(window))
        return 1;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
