#pragma once

#include "foundation/FixedPoint.h"

#include <windows.h>

#include <string>

// "a.b.c.d" with one to four parts of 0 to 255, packed with a in the top byte;
// missing parts are 0.
bool ParseVersionText(DWORD& version, const std::wstring& text);
std::wstring FormatVersionText(DWORD version);

// Hexadecimal digit of either case; any other character gives 0.
int HexDigitValue(wchar_t c);
bool IsHexDigit(wchar_t c);

std::wstring UInt64ToText(UINT64 value);
// Throws IDS_CAST_ERROR ("DWORD" to "WORD") for a value above 0xFFFF.
WORD CheckWordRange(DWORD value);

// Six significant digits at most, as a default text stream writes it.
std::wstring FormatDouble(double value);
// The longest number at the start after white space, in the C locale; 0
// when there is none.
double ParseDouble(const std::wstring& text);
