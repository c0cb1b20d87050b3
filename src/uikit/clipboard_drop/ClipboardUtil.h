#pragma once

#include <windows.h>

#include <string>

class CDib;

// Each call opens the clipboard for owner and closes it before returning.

// A copy of the DIB as CF_DIB (40-byte header) or CF_DIBV5 (124-byte
// header); other headers are refused. With flatten a 32-bit copy is laid
// over the colour, the source unchanged. False, with nothing left behind,
// when the memory, the clipboard or setting the data fails.
bool CopyDibToClipboard(HWND owner, const CDib& dib, bool flatten, COLORREF color);
// CF_UNICODETEXT up to the text's first null character.
bool SetClipboardText(HWND owner, const std::wstring& text);
// False when the clipboard cannot be opened or holds no text.
bool GetClipboardText(HWND owner, std::wstring& text);
