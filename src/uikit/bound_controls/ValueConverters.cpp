/*
 * Holds the non-template half of the converters: scaling and rounding for output, two ways to read
 * a number, and the throwing of range and format errors.
 */
#include "uikit/bound_controls/ValueConverters.h"

#include "foundation/ErrorGuard.h"
#include "foundation/FixedPoint.h"
#include "foundation/SimpleCalc.h"

#include <cwchar>

namespace value_converter_detail {

std::wstring FormatScaled(double value, double scale, int digits, bool keepZeros)
{
    // For 1.256 with scale 1 and 2 digits this is 126, written as 1.26.
    const double scaled = std::round(value * scale * PowerOfTen(digits));
    // Beyond 64 bits (a large scale) the text would be meaningless.
    if (!(std::fabs(scaled) < 9.2e18))
        return std::wstring();
    // The negated test above stops NaN too, so the cast gets only values INT64 can hold.
    return FormatFixedPoint64(static_cast<INT64>(scaled), digits, keepZeros);
}

double ReadLeadingNumber(const std::wstring& text)
{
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
