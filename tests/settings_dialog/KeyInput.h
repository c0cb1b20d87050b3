#pragma once

#include "support/RealInput.h"

#include <windows.h>

#include <string>

namespace fvt_test {

// The key-capture popup of this thread; null when none is shown.
HWND FindKeyCapture();

// Makes the window the active and foreground one, as a click on it would.
// Keys sent with SendInput reach only the foreground window's thread, and
// GetKeyState sees their modifiers only there. False when it did not become
// the foreground window (there is no window manager to ask).
bool ActivateForInput(HWND window);

// A real left click in the middle of the window.
void ClickInto(HWND window);

// Picks the entry with the text in a dialog's drop-down list and tells the
// dialog, as a pick in the list does.
void PickComboText(HWND dialog, int id, const std::wstring& text);

}  // namespace fvt_test
