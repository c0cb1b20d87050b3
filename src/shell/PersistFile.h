#pragma once

#include <objidl.h>

#include <string>

// Saves or loads a shell object (a link, an Internet shortcut) through its
// IPersistFile. castText names the failed cast when the object has none.
void SaveThroughPersistFile(IUnknown* object, const wchar_t* castText, const std::wstring& path);
void LoadThroughPersistFile(IUnknown* object, const wchar_t* castText, const std::wstring& path);
