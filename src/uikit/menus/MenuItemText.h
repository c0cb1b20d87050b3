#pragma once

#include <windows.h>

#include <string>

// The text of the menu item at the position; empty for a separator or an
// item without text.
std::wstring GetMenuItemText(HMENU menu, int position);
