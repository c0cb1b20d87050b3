/*
 * Converts single setting values between text and number: packed versions, hexadecimal digits,
 * integers and doubles. The double conversions are tied to the classic locale in both directions,
 * so the text does not depend on the user's regional settings.
 */
#include "settings/ValueText.h"

#include "foundation/ErrorGuard.h"
#include "foundation/StartupGlobals.h"
#include "foundation/Strings.h"


#include <cstdlib>
#include <locale>
#include <sstream>

namespace {

constexpr int kVersionParts = 4;
constexpr int kMaxVersionPart = 255;

}  // namespace

bool ParseVersionText(DWORD& version, const std::wstring& text)
{
    std::vector<std::wstring> parts;
    SplitString(parts, text, L".");
    if (parts.empty() || parts.size() > kVersionParts)
        return false;
    // Packed aside and stored only at the end, so a failure leaves the caller's version alone.
    // "1.0.8" gives 1 << 24 | 0 << 16 | 8 << 8, which is 0x01000800.
    DWORD packed = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        int part = 0;
        // The upper limit keeps a part within its own byte; 256 would spill into the part before
        // it.
        if (!ParseFixedPoint(part, parts[i], 0) || part < 0 || part > kMaxVersionPart)
            return false;
        packed |= static_cast<DWORD>(part) << (24 - 8 * i);
    }
    version = packed;
    return true;
}

std::wstring FormatVersionText(DWORD version)
{
    std::wstring text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (!text.empty())
            text += L".";
        text += std::to_wstring((version >> shift) & 0xFF);
    }
    return text;
}

int HexDigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    // The same answer as for the digit 0; only IsHexDigit tells the two apart.
    return 0;
}

bool IsHexDigit(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

std::wstring UInt64ToText(UINT64 value)
{
    return std::to_wstring(value);
}

WORD CheckWordRange(DWORD value)
{
    // Tested before the cast, which would silently turn 0x10001 into 1.
    if (value > 0xFFFF)
        ThrowCastError(L"DWORD", L"WORD", std::to_wstring(value));
    return static_cast<WORD>(value);
}

std::wstring FormatDouble(double value)
{
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

double ParseDouble(const std::wstring& text)
{
    // The run-time library has no wide form taking a locale. A number is all
    // ASCII, so any other character may stand for one that ends it.
    std::string narrow;
    narrow.reserve(text.size());
    // A plain cast would keep just the low byte and could make a digit of a foreign character:
    // U+0131 would become "1". The substitute 0x7F belongs to no number, so parsing stops there.
    // An embedded null is replaced too.
    for (const wchar_t c : text)
        narrow += c > 0 && c < 0x7F ? static_cast<char>(c) : '\x7F';
    return ::_strtod_l(narrow.c_str(), nullptr, ClassicLocale());
}
