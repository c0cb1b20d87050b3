#pragma once

#include <windows.h>

#include <string>

// Fixed point: an integer with digits (0 to 9) implied decimal places, so
// 1500 with 3 digits is the text 1.5. Trailing zeros of the fraction are
// dropped unless kept (1000 gives 1, or 1.000 when kept).
std::wstring FormatFixedPoint(int value, int digits, bool keepZeros = false);
std::wstring FormatFixedPoint(LONG value, int digits, bool keepZeros = false);
std::wstring FormatFixedPoint(DWORD value, int digits, bool keepZeros = false);
// The same for a 64-bit value that the caller has rounded.
std::wstring FormatFixedPoint64(INT64 value, int digits, bool keepZeros = false);

// An optional sign, digits and an optional point with digits, on the text or
// on one of its lines. Extra fraction digits are cut, not rounded; an integer
// part beyond 32 bits clamps first (so that a bounded control can call it
// too large), or fails when exact (what a stored field cannot hold is
// refused). False (value untouched) for another form or a result outside
// 32 bits.
bool ParseFixedPoint(int& value, const std::wstring& text, int digits, bool exact = false);
bool ParseFixedPoint(LONG& value, const std::wstring& text, int digits, bool exact = false);
// The unsigned reader: the whole text, no minus sign, the unsigned 32-bit range.
bool ParseFixedPoint(DWORD& value, const std::wstring& text, int digits);

// A count: like the exact integer part of ParseFixedPoint without a minus
// sign, any fraction ignored; false above 2147483647.
bool ParseSizeT(UINT64& value, const std::wstring& text);
