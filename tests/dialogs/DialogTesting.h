#pragma once

#include <windows.h>

#include <string>

namespace dialogs_test {

// Replaces the text of an edit as typing would: select all, then one
// WM_CHAR per character (the control sends its change notifications).
void Retype(HWND edit, const std::wstring& text);
void TypeChar(HWND edit, wchar_t c);
// Posts the button's click notification to the dialog.
void Press(HWND dialog, int id);
std::wstring ItemText(HWND dialog, int id);
bool IsItemEnabled(HWND dialog, int id);
// The test runs in the prefix of the DPI that ctest names, if it names one.
void ExpectScreenDpi();

}  // namespace dialogs_test
