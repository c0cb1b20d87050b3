#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace fvt_test {

// Replaces the clipboard's content by the blocks, in order; the clipboard
// takes them. The window holds the clipboard while it is filled.
void PutOnClipboard(HWND window, std::initializer_list<std::pair<UINT, HGLOBAL>> entries);
// A movable block holding a copy of the bytes.
HGLOBAL GlobalBlockOf(const void* bytes, size_t size);
// A NUL-terminated narrow text as CF_TEXT wants it.
HGLOBAL GlobalTextOf(const char* text);
// A CF_HDROP block of UTF-16 paths.
HGLOBAL GlobalDropFilesOf(std::initializer_list<std::wstring> paths);

}  // namespace fvt_test
