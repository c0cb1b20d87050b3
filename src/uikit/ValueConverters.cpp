/*
 * Connects the value converters to the fixed-point, version and calculator functions of
 * foundation, with an overload for each integer type they format or parse.
 */
#include "uikit/ValueConverters.h"

#include "foundation/ErrorGuard.h"
#include "foundation/FixedPoint.h"
#include "foundation/SimpleCalc.h"
#include "foundation/VersionInfo.h"

#include <cwchar>

namespace value_converter_detail {

std::wstring FormatFixed(int value, int digits, bool keepZeros)
{
    return FormatFixedPoint(value, digits, keepZeros);
}

std::wstring FormatFixed(LONG value, int digits, bool keepZeros)
{
    return FormatFixedPoint(value, digits, keepZeros);
}

std::wstring FormatFixed(DWORD value, int digits, bool keepZeros)
{
    return FormatFixedPoint(value, digits, keepZeros);
}

bool ParseFixed(int& value, const std::wstring& text, int digits)
{
    return ParseFixedPoint(value, text, digits);
}

bool ParseFixed(LONG& value, const std::wstring& text, int digits)
{
    return ParseFixedPoint(value, text, digits);
}

bool ParseFixed(DWORD& value, const std::wstring& text, int digits)
{
    // Parsing into a local leaves value untouched when the text is rejected.
    UINT32 number = 0;
    if (!ParseVersion(text, digits, number))
        return false;
    value = number;
    return true;
}

// Rounds before formatting: value 1.25 with scale 1 and one digit becomes 12.5, then 13. The
// negated comparison also catches a NaN, which gives an empty string instead of reaching the cast.
std::wstring FormatScaled(double value, double scale, int digits, bool keepZeros)
{
    const double scaled = std::round(value * scale * PowerOfTen(digits));
    // Beyond 64 bits (a large scale) the text would be meaningless.
    if (!(std::fabs(scaled) < 9.2e18))
        return std::wstring();
    return FormatFixedPoint64(static_cast<INT64>(scaled), digits, keepZeros);
}

double ReadLeadingNumber(const std::wstring& text)
{
    // Stops at the first character that does not fit, so "12abc" gives 12 and a text without a
    // number gives 0.
    return std::wcstod(text.c_str(), nullptr);
}

double Calculate(const std::wstring& text)
{
    CSimpleCalc calc;
    return calc.Calc(ToHalfWidthAscii(text));
}

void ThrowInvalid(const std::wstring& text)
{
    ThrowNumberFormatInvalid(text);
}

void ThrowTooSmall(const std::wstring& text)
{
    ThrowNumberTooSmall(text);
}

void ThrowTooLarge(const std::wstring& text)
{
    ThrowNumberTooLarge(text);
}

}  // namespace value_converter_detail
