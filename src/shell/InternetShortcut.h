#pragma once

#include "atl/AtlComPtr.h"

#include <intshcut.h>

#include <string>

// ".url" files through the platform's internet shortcut object. The URL is
// stored as given.

// 53673, 53727 when the platform refuses the URL, 53675, 53906.
void WriteInternetShortcut(const std::wstring& path, const std::wstring& url);
// Creates the object and loads the file (53673, 53675, 53907).
void LoadInternetShortcut(ATL::CComPtr<IUniformResourceLocatorW>& shortcut, const std::wstring& path);
// 53726 when the file holds no URL.
void ReadInternetShortcutUrl(std::wstring& url, const std::wstring& path);
