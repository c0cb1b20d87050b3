#pragma once

#include <windows.h>

#include <initializer_list>

namespace e2e {

// Real input through SendInput: it reaches the foreground window as a
// user's does, through its message filters and shortcut tables. Points are
// in screen coordinates; modifiers are virtual keys held around the input.
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
void MoveMouse(POINT point);
void Click(POINT point, bool right = false);
// A left click with the modifiers held, as Ctrl+click selects.
void ClickHolding(POINT point, std::initializer_list<WORD> modifiers);
// Notches of the wheel, away from the user when positive.
void TurnWheel(POINT point, int notches, std::initializer_list<WORD> modifiers = {});

}  // namespace e2e
