#pragma once

#include <windows.h>

// Loads an icon resource as a square whose side is the mean of the icon
// static's width and height (0, the resource's own size, when its rectangle
// cannot be read) and shows it in the static. The caller owns the icon: its
// previous one is destroyed and icon receives the new handle. LR_SHARED in
// flags is what loads the system's icons (module nullptr).
void SetDlgIcon(HWND iconStatic, HICON& icon, HINSTANCE module, LPCWSTR name, UINT flags);
// From the program's resources, in their default colours.
void SetDlgIcon(HWND iconStatic, HICON& icon, LPCWSTR name);
