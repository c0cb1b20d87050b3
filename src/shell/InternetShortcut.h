#pragma once

#include "atl/AtlComPtr.h"

#include <intshcut.h>

#include <string>

// ".url" files through the platform's internet shortcut object. The URL is
// stored as given.

// IDS_FAILED_CREATE_COM_OBJECT, IDS_FAILED_SET_URL_SHORTCUT when the platform
// refuses the URL, IDS_FAILED_CAST_SHELL_OBJECT, IDS_FAILED_WRITE_FILE.
void WriteInternetShortcut(const std::wstring& path, const std::wstring& url);
// Creates the object and loads the file (IDS_FAILED_CREATE_COM_OBJECT,
// IDS_FAILED_CAST_SHELL_OBJECT, IDS_FAILED_READ_FILE).
void LoadInternetShortcut(ATL::CComPtr<IUniformResourceLocatorW>& shortcut, const std::wstring& path);
// IDS_FAILED_GET_URL_SHORTCUT when the file holds no URL.
void ReadInternetShortcutUrl(std::wstring& url, const std::wstring& path);
