#pragma once

#include <windows.h>

#include <string>

// Makes the image file the desktop wallpaper through the active desktop
// object, applying with the given AD_APPLY_* flags; where that object cannot
// set or apply a wallpaper (E_NOTIMPL), the system parameter is set and saved
// instead. Throws IDS_FAILED_CREATE_COM_OBJECT, IDS_FAILED_SET_WALLPAPER (with
// the path) or IDS_FAILED_APPLY_DESKTOP_CHANGES (with the flags in
// hexadecimal).
void SetWallpaper(const std::wstring& path, DWORD applyFlags);
