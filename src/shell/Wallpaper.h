#pragma once

#include <windows.h>

#include <string>

// Makes the image file the desktop wallpaper through the active desktop
// object, applying with the given AD_APPLY_* flags; where that object cannot
// set or apply a wallpaper (E_NOTIMPL), the system parameter is set and
// saved instead. Throws 53673, 53751 (with the path) or 53752 (with the flags
// in hexadecimal).
void SetWallpaper(const std::wstring& path, DWORD applyFlags);
