#pragma once

#include <windows.h>

#include <string>

// The symbolic name of a window message when it is a known one; otherwise
// "WM_USER+n", "WM_APP+n" or "0x" and the number in hexadecimal.
std::wstring GetWindowMessageName(UINT message);
