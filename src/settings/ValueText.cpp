#include "settings/ValueText.h"

#include "foundation/ErrorGuard.h"
#include "foundation/StartupGlobals.h"
#include "foundation/Strings.h"

#include <boost/regex.hpp>

#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

namespace {

constexpr int kMaxDigits = 9;
constexpr INT64 kIntMin = std::numeric_limits<INT32>::min();
constexpr INT64 kIntMax = std::numeric_limits<INT32>::max();
constexpr int kVersionParts = 4;
constexpr int kMaxVersionPart = 255;

INT64 PowerOfTen(int n)
{
    INT64 s = 1;
    while (n-- > 0)
        s *= 10;
    return s;
}

// Like the C library's wide-text-to-long on a 32-bit long: a sign, digits,
// and the nearest limit when out of range.
INT64 ToClampedLong(const std::wstring& text)
{
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-'))
        negative = text[pos++] == L'-';
    INT64 magnitude = 0;
    for (; pos < text.size(); ++pos) {
        magnitude = magnitude * 10 + (text[pos] - L'0');
        if (magnitude > kIntMax + 1)
            magnitude = kIntMax + 1;
    }
    const INT64 value = negative ? -magnitude : magnitude;
    return value > kIntMax ? kIntMax : value;
}

// Perl syntax with default flags: ^ and $ also match at line breaks.
bool SearchNumber(const std::wstring& text, const boost::wregex& form, boost::wsmatch& match)
{
    try {
        return boost::regex_search(text, match, form);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::wstring FormatFixedPoint(int value, int digits, bool keepZeros)
{
    const INT64 scale = PowerOfTen(digits);
    const INT64 v = value;
    const INT64 magnitude = v < 0 ? -v : v;
    std::wstring text = v < 0 ? L"-" : L"";
    text += std::to_wstring(magnitude / scale);
    if (digits <= 0)
        return text;
    INT64 fraction = magnitude % scale;
    int places = digits;
    if (!keepZeros) {
        if (fraction == 0)
            return text;
        for (; fraction % 10 == 0; fraction /= 10)
            --places;
    }
    const std::wstring fractionText = std::to_wstring(fraction);
    return text + L"." + std::wstring(places - fractionText.size(), L'0') + fractionText;
}

std::wstring FormatFixedPoint(LONG value, int digits, bool keepZeros)
{
    return FormatFixedPoint(static_cast<int>(value), digits, keepZeros);
}

bool ParseFixedPoint(int& value, const std::wstring& text, int digits)
{
    if (digits < 0 || digits > kMaxDigits)
        return false;
    static const boost::wregex kForm(L"^((?:\\+?|-?)[0-9]+)(?:\\.?|\\.([0-9]+))$");
    boost::wsmatch match;
    if (!SearchNumber(text, kForm, match))
        return false;
    const std::wstring integerText = match[1].str();
    std::wstring fractionText = match[2].str();
    fractionText.resize(static_cast<size_t>(digits), L'0');

    const INT64 integer = ToClampedLong(integerText);
    const INT64 fraction = fractionText.empty() ? 0 : ToClampedLong(fractionText);
    const INT64 scaled = integer * PowerOfTen(digits);
    const INT64 result = integerText.front() == L'-' ? scaled - fraction : scaled + fraction;
    if (result < kIntMin || result > kIntMax)
        return false;
    value = static_cast<int>(result);
    return true;
}

bool ParseFixedPoint(LONG& value, const std::wstring& text, int digits)
{
    int parsed = 0;
    if (!ParseFixedPoint(parsed, text, digits))
        return false;
    value = parsed;
    return true;
}

bool ParseSizeT(UINT64& value, const std::wstring& text)
{
    static const boost::wregex kForm(L"^(\\+?[0-9]+)(?:\\.?|\\.([0-9]+))$");
    boost::wsmatch match;
    if (!SearchNumber(text, kForm, match))
        return false;
    value = static_cast<UINT64>(ToClampedLong(match[1].str()));
    return true;
}

bool ParseVersionText(DWORD& version, const std::wstring& text)
{
    std::vector<std::wstring> parts;
    SplitString(parts, text, L".");
    if (parts.empty() || parts.size() > kVersionParts)
        return false;
    DWORD packed = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        int part = 0;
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
    for (const wchar_t c : text)
        narrow += c > 0 && c < 0x7F ? static_cast<char>(c) : '\x7F';
    return ::_strtod_l(narrow.c_str(), nullptr, ClassicLocale());
}
