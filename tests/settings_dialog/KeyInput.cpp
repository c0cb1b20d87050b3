#include "settings_dialog/KeyInput.h"

#include "settings_dialog/SheetTesting.h"
#include "uikit/WindowUtil.h"

#include <vector>

namespace fvt_test {

namespace {

constexpr wchar_t kCaptureCaption[] = L"Shotcut key typing input";

INPUT KeyInput(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

INPUT MouseInput(DWORD flags, LONG x, LONG y)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = x;
    input.mi.dy = y;
    input.mi.dwFlags = flags;
    return input;
}

}  // namespace

HWND FindKeyCapture()
{
    CWindowCollector collector;
    collector.CollectThreadWindows(::GetCurrentThreadId());
    for (const HWND window : collector.m_windows) {
        std::wstring caption;
        GetWindowTextString(window, caption);
        if (caption == kCaptureCaption)
            return window;
    }
    return nullptr;
}

bool ActivateForInput(HWND window)
{
    ::SetForegroundWindow(window);
    ::SetActiveWindow(window);
    ::SetFocus(window);
    return ::GetForegroundWindow() == window && ::GetActiveWindow() == window;
}

void PressKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (const WORD key : keys)
        inputs.push_back(KeyInput(key, false));
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        inputs.push_back(KeyInput(*key, true));
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void ClickInto(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    const LONG x = (rect.left + rect.right) / 2;
    const LONG y = (rect.top + rect.bottom) / 2;
    // Absolute positions run from 0 to 65535 across the screen.
    const LONG ax = ::MulDiv(x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
    const LONG ay = ::MulDiv(y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    INPUT inputs[] = {
        MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, ax, ay),
        MouseInput(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE, ax, ay),
        MouseInput(MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE, ax, ay),
    };
    ::SendInput(static_cast<UINT>(std::size(inputs)), inputs, sizeof(INPUT));
}

void PickComboText(HWND dialog, int id, const std::wstring& text)
{
    const LRESULT index = ::SendDlgItemMessageW(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(text.c_str()));
    PickComboItem(dialog, id, static_cast<int>(index));
}

}  // namespace fvt_test
