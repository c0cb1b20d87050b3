/*
 * Splits, converts and compares text, and reads font names. Both conversions work alike: they
 * clear the output, ask the system for the needed length, convert into a buffer of that size and
 * trim it to what was written.
 */
#include "foundation/Strings.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/foundation.h"

#include <shlwapi.h>

void SplitString(std::vector<std::wstring>& out, const std::wstring& text, const std::wstring& delimiters)
{
    if (text.empty())
        return;
    size_t position = 0;
    for (;;) {
        const size_t found = text.find_first_of(delimiters, position);
        if (found == std::wstring::npos) {
            out.push_back(text.substr(position));
            return;
        }
        // "a,,b" split at "," gives "a", "" and "b". After a trailing delimiter position equals
        // the text's length, for which substr returns the last, empty piece.
        out.push_back(text.substr(position, found - position));
        position = found + 1;
    }
}

void ToWide(UINT codePage, const char* bytes, size_t count, std::wstring& out)
{
    out.clear();
    if (count == 0)
        return;
    const int byteCount = SizeToInt(count);
    // The explicit byte count means that no terminator is needed in the input or counted in the
    // result.
    const int needed = ::MultiByteToWideChar(codePage, 0, bytes, byteCount, nullptr, 0);
    if (needed <= 0)
        throw my::CException(IDS_FAILED_CONVERT_STRING_UNICODE, UIntToWString(codePage));
    out.resize(needed + 1);
    const int written = ::MultiByteToWideChar(codePage, 0, bytes, byteCount, out.data(), needed + 1);
    if (written <= 0) {
        out.clear();
        throw my::CException(IDS_FAILED_CONVERT_STRING_UNICODE, UIntToWString(codePage));
    }
    out.resize(written);
}

void ToMultiByte(UINT codePage, DWORD flags, const wchar_t* chars, size_t count, std::string& out)
{
    out.clear();
    if (count == 0)
        return;
    const int charCount = SizeToInt(count);
    // The last two arguments stay null, as CP_UTF8 requires; with other code pages, characters
    // that cannot be represented become the system's default character without notice.
    const int needed = ::WideCharToMultiByte(codePage, flags, chars, charCount, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        throw my::CException(IDS_FAILED_CONVERT_STRING_CODE, UIntToWString(codePage));
    out.resize(needed + 1);
    const int written =
        ::WideCharToMultiByte(codePage, flags, chars, charCount, out.data(), needed + 1, nullptr, nullptr);
    if (written <= 0) {
        out.clear();
        throw my::CException(IDS_FAILED_CONVERT_STRING_CODE, UIntToWString(codePage));
    }
    out.resize(written);
}

bool CompareLogical(const std::wstring& a, const std::wstring& b)
{
    return ::StrCmpLogicalW(a.c_str(), b.c_str()) < 0;
}

wchar_t FoldAscii(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Both pointers must have count readable characters, since a null character does not end the
// comparison.
bool EqualsNoCase(const wchar_t* a, const wchar_t* b, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

std::wstring GetFontFaceName(const ENUMLOGFONTEXW& font)
{
    const wchar_t* face = font.elfLogFont.lfFaceName;
    // The length is bounded because a name that fills the whole array has no terminator.
    return std::wstring(face, ::wcsnlen(face, LF_FACESIZE));
}

std::wstring StripVerticalFontPrefix(const std::wstring& faceName)
{
    if (!faceName.empty() && faceName.front() == L'@')
        return faceName.substr(1);
    return faceName;
}
