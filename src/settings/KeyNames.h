#pragma once

#include "foundation/NamedValues.h"

#include <string>

// The Windows SDK name of each virtual-key code without its "VK_" prefix
// ("BACK", "PRIOR", "OEM_PLUS"), the digit or letter itself for those keys,
// and an empty text for codes without a name.
extern const wchar_t* const VirtualKeySymbols[256];

// The display names of the keys a shortcut may use ("Back", "PageUp",
// "BrowserBack"), in code order. Built before any window exists and never
// changed afterwards.
const CNamedWords& GetKeyNames();
// Fills a table with the display names, as GetKeyNames holds them.
void GetVirtualKeyNames(CNamedWords& names);
void AddKeyName(CNamedWords& names, const std::wstring& text, WORD code);

// The symbol of a code, or "0x" and the code in lower-case hexadecimal
// right-aligned in four characters ("0x  3a"). Codes above 255 throw
// IDS_UNKNOWN_VALUE.
std::wstring VirtualKeyToName(UINT code);
// The same without the range check: any code without a symbol gets the "0x"
// text, so a key read from a settings file never fails.
std::wstring KeyCodeToName(UINT code);
