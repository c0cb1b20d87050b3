#include "support/RealInput.h"

#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace fvt_test {

namespace {

INPUT KeyInput(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// Absolute coordinates run from 0 to 65535 over the primary screen.
INPUT MouseInput(POINT point, DWORD flags, DWORD data = 0)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(point.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(point.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.mouseData = data;
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

void Send(std::vector<INPUT> inputs)
{
    const UINT sent = ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (sent != inputs.size())
        throw std::runtime_error("SendInput refused the input");
}

// The modifiers pressed, the input, the modifiers released in reverse.
std::vector<INPUT> Held(std::initializer_list<WORD> modifiers, std::vector<INPUT> inputs)
{
    std::vector<INPUT> all;
    for (WORD modifier : modifiers)
        all.push_back(KeyInput(modifier, false));
    all.insert(all.end(), inputs.begin(), inputs.end());
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        all.push_back(KeyInput(*it, true));
    return all;
}

// Wine sets the keys' state from the X server's, where nothing is held,
// whenever the pointer enters a window of a program, once that program reads
// the event: a modifier pressed before then is released again and the click
// or the wheel arrives without it. So the pointer goes first; a read of the
// screen makes sure the X server has moved it, and the foreground window's
// answer that its program has read what came of it. The first input is the
// pointer's move.
void SendHeldAtPointer(std::initializer_list<WORD> modifiers, std::vector<INPUT> inputs)
{
    if (modifiers.size() != 0) {
        Send({inputs.front()});
        HDC screen = ::GetDC(nullptr);
        ::GetPixel(screen, 0, 0);
        ::ReleaseDC(nullptr, screen);
        ::SendMessageTimeoutW(::GetForegroundWindow(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    }
    Send(Held(modifiers, std::move(inputs)));
}

}  // namespace

void PressKeys(std::initializer_list<WORD> keys)
{
    Send(Held(keys, {}));
}

void PressKey(WORD key, std::initializer_list<WORD> modifiers)
{
    Send(Held(modifiers, {KeyInput(key, false), KeyInput(key, true)}));
}

void MoveMouse(POINT point)
{
    Send({MouseInput(point, 0)});
}

void Click(POINT point, bool right)
{
    const DWORD down = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    const DWORD up = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    Send({MouseInput(point, 0), MouseInput(point, down), MouseInput(point, up)});
}

void ClickHolding(POINT point, std::initializer_list<WORD> modifiers)
{
    SendHeldAtPointer(modifiers, {MouseInput(point, 0), MouseInput(point, MOUSEEVENTF_LEFTDOWN),
                                  MouseInput(point, MOUSEEVENTF_LEFTUP)});
}

void TurnWheel(POINT point, int notches, std::initializer_list<WORD> modifiers)
{
    std::vector<INPUT> inputs{MouseInput(point, 0)};
    for (int i = 0; i < std::abs(notches); ++i)
        inputs.push_back(MouseInput(point, MOUSEEVENTF_WHEEL, static_cast<DWORD>(notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA)));
    SendHeldAtPointer(modifiers, std::move(inputs));
}

}  // namespace fvt_test
