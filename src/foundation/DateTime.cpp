/*
 * Reads dates written with separators or with Japanese date characters into calendar fields, and
 * converts such fields to and from file times without losing the part below a millisecond.
 * ParseDateTime tries the table's regular expressions in turn, and the tag string beside the
 * matching one tells SetField where each captured number goes. The parser does not judge the
 * numbers: a month of 13 is stored, and only ToFileTime refuses it. The compiled patterns are the
 * only shared state and do not change once built.
 */
#include "foundation/DateTime.h"

#include "foundation/RegexCall.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <array>

namespace {

// Longer than any date a person or the program writes; a longer text is
// refused before matching, as the patterns' optional blanks would make a
// long one backtrack for seconds.
constexpr size_t kMaxDateTimeLength = 100;

// The largest file time the system turns back into calendar fields; a
// later one would load but could never be written again.
constexpr ULONGLONG kMaxConvertibleFileTime = 0x7FFFFFFFFFFFFFFFull;

// Tried in this order; the first that matches the whole text is used.
constexpr CDateTimePattern kPatterns[] = {
    {L"^\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[Tt]\\s*(\\d+)\\s*[:：]\\s*(\\d+)\\s*[:：]\\s*(\\d+)\\s*[\\.．]\\s*(\\d+)\\s*[Zz]\\s*$", L"YMD1234"},
    {L"^\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[Tt]\\s*(\\d+)\\s*[:：]\\s*(\\d+)\\s*[:：]\\s*(\\d+)\\s*[Zz]\\s*$", L"YMD123"},
    {L"^\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[Tt]\\s*(\\d+)\\s*[:：]\\s*(\\d+)\\s*[Zz]\\s*$", L"YMD12"},
    {L"^\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[Tt]\\s*(\\d+)\\s*[Zz]\\s*$", L"YMD1"},
    {L"^\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[Zz]\\s*$", L"YMD"},
    {L"^\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)[\\s,;，；、]+(\\d+)\\s*[:：]\\s*(\\d+)\\s*[:：]\\s*(\\d+)\\s*[\\.．]\\s*(\\d+)\\s*$", L"YMD1234"},
    {L"^\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)[\\s,;，；、]+(\\d+)\\s*[:：]\\s*(\\d+)\\s*[:：]\\s*(\\d+)\\s*$", L"YMD123"},
    {L"^\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)[\\s,;，；、]+(\\d+)\\s*[:：]\\s*(\\d+)\\s*$", L"YMD12"},
    {L"^\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)[\\s,;，；、]+(\\d+)\\s*$", L"YMD1"},
    {L"^\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*$", L"YMD"},
    {L"^\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)[\\s,;，；、]+(\\d+)\\s*時\\s*(\\d+)\\s*分\\s*(\\d+)\\s*秒\\s*\\s*$", L"YMD123"},
    {L"^\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)[\\s,;，；、]+(\\d+)\\s*時\\s*(\\d+)\\s*分\\s*\\s*$", L"YMD12"},
    {L"^\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)[\\s,;，；、]+(\\d+)\\s*時\\s*\\s*$", L"YMD1"},
    {L"^\\s*(\\d+)\\s*年\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)[\\s,;，；、]+(\\d+)\\s*[:：]\\s*(\\d+)\\s*[:：]\\s*(\\d+)\\s*[\\.．]\\s*(\\d+)\\s*$", L"YMD1234"},
    {L"^\\s*(\\d+)\\s*年\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)[\\s,;，；、]+(\\d+)\\s*[:：]\\s*(\\d+)\\s*[:：]\\s*(\\d+)\\s*$", L"YMD123"},
    {L"^\\s*(\\d+)\\s*年\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)[\\s,;，；、]+(\\d+)\\s*[:：]\\s*(\\d+)\\s*$", L"YMD12"},
    {L"^\\s*(\\d+)\\s*年\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)[\\s,;，；、]+(\\d+)\\s*$", L"YMD1"},
    {L"^\\s*(\\d+)\\s*年\\s*(\\d+)\\s*[/／\\-－\\.．_＿・]\\s*(\\d+)\\s*$", L"YMD"},
    {L"^\\s*(\\d+)\\s*年\\s*(\\d+)\\s*月\\s*(\\d+)\\s*日\\s*[\\s,;，；、]*(\\d+)\\s*[:：]\\s*(\\d+)\\s*[:：]\\s*(\\d+)\\s*[\\.．]\\s*(\\d+)\\s*$", L"YMD1234"},
    {L"^\\s*(\\d+)\\s*年\\s*(\\d+)\\s*月\\s*(\\d+)\\s*日\\s*[\\s,;，；、]*(\\d+)\\s*[:：]\\s*(\\d+)\\s*[:：]\\s*(\\d+)\\s*$", L"YMD123"},
    {L"^\\s*(\\d+)\\s*年\\s*(\\d+)\\s*月\\s*(\\d+)\\s*日\\s*[\\s,;，；、]*(\\d+)\\s*[:：]\\s*(\\d+)\\s*$", L"YMD12"},
    {L"^\\s*(\\d+)\\s*年\\s*(\\d+)\\s*月\\s*(\\d+)\\s*日\\s*[\\s,;，；、]*(\\d+)\\s*$", L"YMD1"},
    {L"^\\s*(\\d+)\\s*年\\s*(\\d+)\\s*月\\s*(\\d+)\\s*日\\s*\\s*$", L"YMD"},
    {L"^\\s*(\\d+)\\s*年\\s*(\\d+)\\s*月\\s*\\s*$", L"YM"},
    {L"^\\s*(\\d+)\\s*年\\s*\\s*$", L"Y"},
    {L"^\\s*(\\d+)\\s*年\\s*(\\d+)\\s*月\\s*(\\d+)\\s*日\\s*[\\s,;，；、]*(\\d+)\\s*時\\s*(\\d+)\\s*分\\s*(\\d+)\\s*秒\\s*$", L"YMD123"},
    {L"^\\s*(\\d+)\\s*年\\s*(\\d+)\\s*月\\s*(\\d+)\\s*日\\s*[\\s,;，；、]*(\\d+)\\s*時\\s*(\\d+)\\s*分\\s*$", L"YMD12"},
    {L"^\\s*(\\d+)\\s*年\\s*(\\d+)\\s*月\\s*(\\d+)\\s*日\\s*[\\s,;，；、]*(\\d+)\\s*時\\s*$", L"YMD1"},
};

// The halves are joined by value because a FILETIME is only guaranteed the alignment of a DWORD,
// not that of a ULONGLONG. The cast comes before the shift, as shifting a 32-bit value by 32 is
// undefined.
ULONGLONG ToUInt64(const FILETIME& time)
{
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

using CCompiledPatterns = std::array<boost::wregex, std::size(kPatterns)>;

// Compiled on first use, once per process: compiled at every call they
// cost about 2 ms a date, minutes for a large folder cache.
const CCompiledPatterns& CompiledPatterns()
{
    // The initialisation of a local static is thread-safe, and if it throws, the next call tries
    // again. Entry i is compiled from kPatterns[i]; ParseDateTime relies on this pairing to find
    // the tags of a match.
    static const CCompiledPatterns compiled = CallRegex([] {
        CCompiledPatterns patterns;
        for (size_t i = 0; i < patterns.size(); ++i)
            patterns[i].assign(kPatterns[i].pattern);
        return patterns;
    });
    return compiled;
}

FILETIME ToFileTimeValue(ULONGLONG value)
{
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// The value of one decimal digit, ASCII, full-width or another script's.
int DigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= 0xFF10 && c <= 0xFF19)
        return c - 0xFF10;
    // Digits of other scripts are folded to ASCII one character at a time. A character that folds
    // to no digit counts as 0 instead of failing.
    wchar_t folded = 0;
    if (::FoldStringW(MAP_FOLDDIGITS, &c, 1, &folded, 1) == 1 && folded >= L'0' && folded <= L'9')
        return folded - L'0';
    return 0;
}

// Digits to a number that stops growing at 2,147,483,647.
int ToClampedInt(const std::wstring& digits)
{
    constexpr long long kMax = 2147483647;
    long long value = 0;
    // Clamping at every step keeps value * 10 + 9 far inside a long long however many digits
    // follow: ten nines reach 9,999,999,999 and are cut to 2,147,483,647. An empty text gives 0.
    for (const wchar_t c : digits)
        value = std::min(kMax, value * 10 + DigitValue(c));
    return static_cast<int>(value);
}

// Up to 3 digits are milliseconds, the next up to 4 the remainder in
// 100-nanosecond units; later digits are dropped.
void SetFraction(const std::wstring& digits, CPreciseSystemTime& time)
{
    // Padding goes on the right because these are decimal places: "5" becomes "500", that is 500
    // ms, and "12345" gives 123 ms and a remainder of 4500.
    std::wstring milliseconds = digits.substr(0, 3);
    milliseconds.resize(3, L'0');
    time.wMilliseconds = static_cast<WORD>(ToClampedInt(milliseconds));
    // With three digits or fewer the remainder is not touched; it is still 0 from the reset in
    // ParseDateTime.
    if (digits.size() > 3) {
        std::wstring remainder = digits.substr(3, 4);
        remainder.resize(4, L'0');
        time.wRemainder = static_cast<WORD>(ToClampedInt(remainder));
    }
}

void SetField(wchar_t tag, const std::wstring& digits, CPreciseSystemTime& time)
{
    const WORD value = static_cast<WORD>(ToClampedInt(digits));
    switch (tag) {
    case L'Y': time.wYear = value; break;
    case L'M': time.wMonth = value; break;
    case L'D': time.wDay = value; break;
    case L'1': time.wHour = value; break;
    case L'2': time.wMinute = value; break;
    case L'3': time.wSecond = value; break;
    // The fraction is read from the text, not from value, since its leading zeros count: "05" is
    // 50 ms, which the number 5 could not tell.
    case L'4': SetFraction(digits, time); break;
    default: break;
    }
}

}  // namespace

bool CPreciseSystemTime::FromFileTime(const FILETIME& fileTime)
{
    if (!::FileTimeToSystemTime(&fileTime, this))
        return false;
    // The system's fields stop at the millisecond, so converting them back and subtracting yields
    // exactly what was dropped, 0 to 9,999. A time of 10,000,123 units comes back as 10,000,000
    // and leaves a remainder of 123.
    FILETIME whole{};
    if (!::SystemTimeToFileTime(this, &whole))
        return false;
    wRemainder = static_cast<WORD>(ToUInt64(fileTime) - ToUInt64(whole));
    return true;
}

bool CPreciseSystemTime::ToFileTime(FILETIME& fileTime) const
{
    FILETIME whole{};
    if (!::SystemTimeToFileTime(this, &whole))
        return false;
    const ULONGLONG value = ToUInt64(whole) + wRemainder;
    // The remainder is added after the system has accepted the fields, so the sum needs a limit
    // test of its own. The caller's fileTime is written only on success.
    if (value > kMaxConvertibleFileTime)
        return false;
    fileTime = ToFileTimeValue(value);
    return true;
}

std::span<const CDateTimePattern> DateTimePatterns()
{
    return kPatterns;
}

bool ParseDateTime(const std::wstring& text, CPreciseSystemTime& time)
{
    time = CPreciseSystemTime();
    if (text.empty() || text == L"0")
        return true;
    // Defaults for the forms that lack a month or a day, so that "2024年" means 1 January 2024.
    // They also stay in place when the text is refused.
    time.wMonth = 1;
    time.wDay = 1;
    if (text.size() > kMaxDateTimeLength)
        return false;
    const CCompiledPatterns& patterns = CompiledPatterns();
    // "2024/5/6 7:08" fails the forms that need a Z or seconds and matches the one tagged YMD12,
    // giving year 2024, month 5, day 6, hour 7 and minute 8.
    for (size_t index = 0; index < patterns.size(); ++index) {
        boost::wsmatch match;
        if (!MatchesForm([&] { return boost::regex_match(text, match, patterns[index]); }))
            continue;
        const std::wstring tags = kPatterns[index].tags;
        // Group 0 is the whole match, so tag i belongs to group i + 1.
        for (size_t i = 0; i < tags.size() && i + 1 < match.size(); ++i)
            SetField(tags[i], match[i + 1].str(), time);
        return true;
    }
    return false;
}

int CompareFileTimeZeroFirst(const FILETIME& a, const FILETIME& b)
{
    const bool aZero = ToUInt64(a) == 0;
    const bool bZero = ToUInt64(b) == 0;
    // Two zero times are equal, and a single one comes first; the system compares only two nonzero
    // times.
    if (aZero || bZero)
        return aZero == bZero ? 0 : (aZero ? -1 : 1);
    return ::CompareFileTime(&a, &b);
}
