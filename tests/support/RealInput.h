#pragma once

#include <windows.h>

#include <initializer_list>

namespace fvt_test {

// Real input through SendInput: it reaches the foreground window's thread
// as a user's does, through its message filters and shortcut tables, and
// GetKeyState sees its modifiers there. Points are in screen coordinates;
// modifiers are virtual keys held around the input. Throws
// std::runtime_error when the system refuses the input.

// Every key down in order, then up in reverse order.
void PressKeys(std::initializer_list<WORD> keys);
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
void MoveMouse(POINT point);
void Click(POINT point, bool right = false);
// A left click with the modifiers held, as Ctrl+click selects.
void ClickHolding(POINT point, std::initializer_list<WORD> modifiers);
// Notches of the wheel, away from the user when positive.
void TurnWheel(POINT point, int notches, std::initializer_list<WORD> modifiers = {});

}  // namespace fvt_test
