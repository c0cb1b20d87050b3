#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// Helpers on a plain combo-box handle. Item texts are compared exactly:
// same length, same characters, case-sensitive.

// The item's text; false (text untouched) when its length cannot be read.
bool GetComboItemText(HWND combo, int index, std::wstring& text);
// The first item at or after start whose text equals text; -1 when none.
int FindComboItemExact(HWND combo, int start, const std::wstring& text);
// Selects the item equal to text, else clears the selection and sets the
// text; nothing when the combo already shows it. The result of the last step.
bool SetComboText(HWND combo, const std::wstring& text);
// The selected item's text, else the window text (trimmed of white space
// and carriage returns when asked).
std::wstring GetComboText(HWND combo, bool trim);
// Widens the drop-down list to its longest item; never narrower than the combo.
void FitComboDroppedWidth(HWND combo);
// The edit child of a combo box, which the value combos subclass; null
// when there is none.
HWND GetComboEdit(HWND combo);
// Adds start, start + step, ... up to end to the list, each a fixed-point
// number with digits decimals and no trailing zeros. A step that leads away
// from end, or 0, adds nothing.
void FillComboRange(HWND combo, int start, int end, int step, int digits);
// Adds the numbers to the list as decimal texts, in table order.
void AddComboNumbers(HWND combo, const DWORD* numbers, size_t count);

template <size_t N>
void AddComboNumbers(HWND combo, const DWORD (&numbers)[N])
{
    AddComboNumbers(combo, numbers, N);
}
