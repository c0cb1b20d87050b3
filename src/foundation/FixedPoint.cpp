/*
 * Converts between integers with implied decimal places and their text. Formatting splits the
 * magnitude by a power of ten and pads the fraction. Parsing checks the form with a regular
 * expression, reads both parts as clamped 32-bit numbers, and joins them in 64 bits before the
 * range check. The regular expressions are built on first use and shared by later calls.
 */
#include "foundation/FixedPoint.h"

#include "foundation/RegexCall.h"
#include "foundation/VersionInfo.h"

#include <boost/regex.hpp>

#include <limits>

namespace {

// The largest count for which a power of ten and a fraction of that many digits (999999999) both
// fit 32 bits.
constexpr int kMaxDigits = 9;
constexpr INT64 kIntMin = std::numeric_limits<INT32>::min();
constexpr INT64 kIntMax = std::numeric_limits<INT32>::max();

INT64 PowerOfTen(int n)
{
    INT64 s = 1;
    while (n-- > 0)
        s *= 10;
    return s;
}

// Like the C library's wide-text-to-long on a 32-bit long: a sign, digits,
// and the nearest limit when out of range, which overflowed then tells.
INT64 ToClampedLong(const std::wstring& text, bool* overflowed = nullptr)
{
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-'))
        negative = text[pos++] == L'-';
    INT64 magnitude = 0;
    bool beyond = false;
    for (; pos < text.size(); ++pos) {
        magnitude = magnitude * 10 + (text[pos] - L'0');
        // Capped at 2147483648, the magnitude of the 32-bit minimum, so that a long run of digits
        // cannot overflow 64 bits.
        if (magnitude > kIntMax + 1) {
            magnitude = kIntMax + 1;
            beyond = true;
        }
    }
    const INT64 value = negative ? -magnitude : magnitude;
    // 2147483648 passes the loop unmarked, because it is valid behind a minus sign; without one it
    // is out of range.
    if (value > kIntMax)
        beyond = true;
    if (overflowed)
        *overflowed = beyond;
    return value > kIntMax ? kIntMax : value;
}

// Perl syntax with default flags: ^ and $ also match at line breaks.
bool SearchNumber(const std::wstring& text, const boost::wregex& form, boost::wsmatch& match)
{
    return MatchesForm([&] { return boost::regex_search(text, match, form); });
}

}  // namespace

std::wstring FormatFixedPoint64(INT64 value, int digits, bool keepZeros)
{
    const UINT64 scale = static_cast<UINT64>(PowerOfTen(digits));
    // The magnitude of INT64's minimum fits only unsigned.
    const UINT64 magnitude = value < 0 ? 0 - static_cast<UINT64>(value) : static_cast<UINT64>(value);
    // The sign is written from value, since the integer part may be 0: -5 with 3 digits is -0.005.
    std::wstring text = value < 0 ? L"-" : L"";
    text += std::to_wstring(magnitude / scale);
    if (digits <= 0)
        return text;
    UINT64 fraction = magnitude % scale;
    int places = digits;
    if (!keepZeros) {
        // Besides giving the bare integer, this keeps the loop below from running forever on 0.
        if (fraction == 0)
            return text;
        // 1050 with 3 digits leaves fraction 50, which becomes 5 with 2 places; the padding below
        // then makes 05, so the text is 1.05.
        for (; fraction % 10 == 0; fraction /= 10)
            --places;
    }
    const std::wstring fractionText = std::to_wstring(fraction);
    return text + L"." + std::wstring(places - fractionText.size(), L'0') + fractionText;
}

std::wstring FormatFixedPoint(int value, int digits, bool keepZeros)
{
    return FormatFixedPoint64(value, digits, keepZeros);
}

std::wstring FormatFixedPoint(LONG value, int digits, bool keepZeros)
{
    return FormatFixedPoint64(value, digits, keepZeros);
}

std::wstring FormatFixedPoint(DWORD value, int digits, bool keepZeros)
{
    // Widening to INT64 keeps values above 2147483647 positive.
    return FormatFixedPoint64(value, digits, keepZeros);
}

bool ParseFixedPoint(int& value, const std::wstring& text, int digits, bool exact)
{
    // A negative count would turn into a huge size in the resize below.
    if (digits < 0 || digits > kMaxDigits)
        return false;
    // At least one digit must stand before the point: "5." is accepted, ".5" is not.
    static const boost::wregex kForm(L"^((?:\\+?|-?)[0-9]+)(?:\\.?|\\.([0-9]+))$");
    boost::wsmatch match;
    if (!SearchNumber(text, kForm, match))
        return false;
    const std::wstring integerText = match[1].str();
    std::wstring fractionText = match[2].str();
    // Pads and cuts in one step, so the digits count in units of the last place: with 3 digits "5"
    // becomes 500 and "12345" becomes 123.
    fractionText.resize(static_cast<size_t>(digits), L'0');

    bool overflowed = false;
    const INT64 integer = ToClampedLong(integerText, &overflowed);
    // Otherwise the clamped value goes on: "99999999999" with 0 digits gives 2147483647, while
    // with 3 digits the scaled result fails the range check below.
    if (overflowed && exact)
        return false;
    const INT64 fraction = fractionText.empty() ? 0 : ToClampedLong(fractionText);
    // At most 2147483648 times 10^9, about 2.1e18, which fits 64 bits.
    const INT64 scaled = integer * PowerOfTen(digits);
    // The sign comes from the text because "-0" reads as 0: "-0.5" with 3 digits is 0 - 500 =
    // -500.
    const INT64 result = integerText.front() == L'-' ? scaled - fraction : scaled + fraction;
    if (result < kIntMin || result > kIntMax)
        return false;
    value = static_cast<int>(result);
    return true;
}

bool ParseFixedPoint(LONG& value, const std::wstring& text, int digits, bool exact)
{
    int parsed = 0;
    if (!ParseFixedPoint(parsed, text, digits, exact))
        return false;
    value = parsed;
    return true;
}

bool ParseFixedPoint(DWORD& value, const std::wstring& text, int digits)
{
    UINT32 number = 0;
    if (!ParseVersion(text, digits, number))
        return false;
    value = number;
    return true;
}

bool ParseSizeT(UINT64& value, const std::wstring& text)
{
    static const boost::wregex kForm(L"^(\\+?[0-9]+)(?:\\.?|\\.([0-9]+))$");
    boost::wsmatch match;
    if (!SearchNumber(text, kForm, match))
        return false;
    bool overflowed = false;
    const INT64 count = ToClampedLong(match[1].str(), &overflowed);
    if (overflowed)
        return false;
    // The form admits no minus sign, so count is not negative and the cast keeps it.
    value = static_cast<UINT64>(count);
    return true;
}

