#pragma once

#include "foundation/FixedPoint.h"
#include "uikit/bound_controls/SettingRange.h"

#include <windows.h>

#include <cmath>
#include <limits>
#include <string>

// The converters of bound controls: Format writes a field's value as text,
// Parse reads the text a user typed and throws my::CException
// IDS_NUMBER_FORMAT_INVALID (not a number), IDS_NUMBER_TOO_SMALL (below min)
// or IDS_NUMBER_TOO_LARGE (above max) with the text as typed. Digits is the
// count of implied decimals of a fixed-point field; KeepZeros keeps the
// fraction's trailing zeros when writing.

namespace value_converter_detail {

// value × scale × 10^digits rounded half away from zero, written with digits
// implied decimals.
std::wstring FormatScaled(double value, double scale, int digits, bool keepZeros);
// The longest decimal number at the start of the text (0 when there is
// none), as the C runtime reads it.
double ReadLeadingNumber(const std::wstring& text);
// The calculator's value of an arithmetic expression; IDS_PARSING_ERROR when
// it is not one.
double Calculate(const std::wstring& text);

[[noreturn]] void ThrowInvalid(const std::wstring& text);
[[noreturn]] void ThrowTooSmall(const std::wstring& text);
[[noreturn]] void ThrowTooLarge(const std::wstring& text);

template <class T>
T CheckRange(T value, T min, T max, const std::wstring& text)
{
    if (value < min)
        ThrowTooSmall(text);
    if (value > max)
        ThrowTooLarge(text);
    return value;
}

constexpr double PowerOfTen(int digits)
{
    double scale = 1.0;
    for (int i = 0; i < digits; ++i)
        scale *= 10.0;
    return scale;
}

}  // namespace value_converter_detail

// An integer field (int, long or unsigned long) shown with Digits implied
// decimals and bounded by min and max in the field's own units.
template <class T, int Digits = 0, int KeepZeros = 0>
class CIntConverter
{
public:
    using Value = T;

    std::wstring Format(T value) const
    {
        return FormatFixedPoint(value, Digits, KeepZeros != 0);
    }

    T Parse(const std::wstring& text) const
    {
        T value{};
        if (!ParseFixedPoint(value, text, Digits))
            value_converter_detail::ThrowInvalid(text);
        return value_converter_detail::CheckRange(value, m_min, m_max, text);
    }

    // The range the section record declares beside the field.
    void SetRange(const CSettingRange<T>& range)
    {
        m_min = range.min;
        m_max = range.max;
    }

    T m_min = std::numeric_limits<T>::min();
    T m_max = std::numeric_limits<T>::max();
};

// A double field shown as a fixed-point number with Digits decimals; an
// empty text is the empty value unless the field is required.
template <class T = double, int Digits = 0, int KeepZeros = 0>
class CFloatConverter
{
public:
    using Value = T;

    virtual ~CFloatConverter() = default;

    std::wstring Format(T value) const
    {
        if (std::isnan(value) || value < m_min || value > m_max)
            return std::wstring();
        return value_converter_detail::FormatScaled(value, m_scale, Digits, KeepZeros != 0);
    }

    T Parse(const std::wstring& text) const { return Check(ReadText(text), text); }

    void SetRange(const CSettingRange<T>& range)
    {
        m_min = range.min;
        m_max = range.max;
    }

    bool m_required = false;
    T m_min = std::numeric_limits<INT32>::min() / value_converter_detail::PowerOfTen(Digits);
    T m_max = std::numeric_limits<INT32>::max() / value_converter_detail::PowerOfTen(Digits);
    T m_scale = 1.0;
    T m_emptyValue = 0.0;

protected:
    virtual T ReadNumber(const std::wstring& text) const { return value_converter_detail::ReadLeadingNumber(text); }

    T ReadText(const std::wstring& text) const
    {
        if (text.empty()) {
            if (m_required)
                value_converter_detail::ThrowInvalid(text);
            return m_emptyValue;
        }
        return ReadNumber(text) / m_scale;
    }

    // A NaN ("nan", or 0/0 in the calculator) is no number: it would pass
    // both bounds and reach the field.
    T Check(T value, const std::wstring& text) const
    {
        if (std::isnan(value))
            value_converter_detail::ThrowInvalid(text);
        return value_converter_detail::CheckRange(value, m_min, m_max, text);
    }
};

// A double field into which the user may type an arithmetic expression.
template <class T = double, int Digits = 0, int KeepZeros = 0>
class CSimpleCalcConverter : public CFloatConverter<T, Digits, KeepZeros>
{
protected:
    T ReadNumber(const std::wstring& text) const override { return value_converter_detail::Calculate(text); }
};

// A string field: the text is the value.
class CStringConverter
{
public:
    using Value = std::wstring;

    std::wstring Format(const std::wstring& value) const { return value; }
    std::wstring Parse(const std::wstring& text) const { return text; }
};
