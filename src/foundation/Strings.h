#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Appends the pieces of text between any of the delimiter characters: n
// delimiters in a non-empty text give n + 1 pieces, empty ones included. An
// empty text appends nothing.
void SplitString(std::vector<std::wstring>& out, const std::wstring& text, const std::wstring& delimiters);

// Code-page text to UTF-16 (invalid sequences are replaced); failure throws
// IDS_FAILED_CONVERT_STRING_UNICODE naming the code page.
void ToWide(UINT codePage, const char* bytes, size_t count, std::wstring& out);
// UTF-16 to code-page text with the platform's conversion flags; failure
// throws IDS_FAILED_CONVERT_STRING_CODE naming the code page.
void ToMultiByte(UINT codePage, DWORD flags, const wchar_t* chars, size_t count, std::string& out);

// The texts with the separator between them; after maxCount texts the list
// ends with "..." in place of the rest.
template <class TTexts>
std::wstring JoinCapped(const TTexts& texts, const wchar_t* separator, size_t maxCount)
{
    std::wstring list;
    size_t count = 0;
    for (const std::wstring& text : texts) {
        if (count > 0)
            list += separator;
        if (count == maxCount) {
            list += L"...";
            break;
        }
        list += text;
        ++count;
    }
    return list;
}

// The shell's logical order: digit runs by value, letters without case.
bool CompareLogical(const std::wstring& a, const std::wstring& b);

// Case-insensitive comparisons in which only the ASCII letters fold, so the
// result does not depend on the user's locale.
wchar_t FoldAscii(wchar_t c);
bool EqualsNoCase(const wchar_t* a, const wchar_t* b, size_t count);

std::wstring GetFontFaceName(const ENUMLOGFONTEXW& font);
// Drops the "@" that marks the vertical variant of a font.
std::wstring StripVerticalFontPrefix(const std::wstring& faceName);
