/*
 * Checks how the value converters turn typed text into values or message ids, and values back into
 * field text. Reader hides the different converter types behind one function type, so a single
 * table can hold integer, floating-point and calculator cases. The remaining tests look at the
 * error text and at formatting, where rounding, trimming and the numeric limits show.
 */
#include "resources/strings/foundation.h"
#include "uikit/bound_controls/ValueConverters.h"

#include "foundation/Exception.h"
#include "foundation/StartupGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// The value a converter reads, or the message id it throws.
struct CParsed
{
    // Stays 0 when the parse throws, so it means something only while the id is 0.
    double value = 0;
    UINT id = 0;
};

// Keeps a copy of the converter in the returned function, so temporaries can be passed in. The
// cast to double loses nothing for the 32-bit integers in the table. Exceptions of other types
// pass through and fail the test.
template <class TConverter>
std::function<CParsed(const std::wstring&)> Reader(TConverter converter)
{
    return [converter](const std::wstring& text) {
        CParsed parsed;
        try {
            parsed.value = static_cast<double>(converter.Parse(text));
        } catch (const my::CException& e) {
            parsed.id = e.m_id;
        }
        return parsed;
    };
}

// Both limits belong to the range: 1 to 10 accepts 10 and refuses 11.
template <class TConverter>
TConverter Bounded(typename TConverter::Value min, typename TConverter::Value max)
{
    TConverter converter;
    converter.SetRange({min, max});
    return converter;
}

CFloatConverter<double, 2> Required()
{
    CFloatConverter<double, 2> converter;
    converter.m_required = true;
    return converter;
}

// Sets the minimum alone. Empty text reads as 0, which is below 1, so it ends as too small rather
// than as a format error.
CFloatConverter<double, 1> EmptyBelowMin()
{
    CFloatConverter<double, 1> converter;
    converter.m_min = 1.0;
    return converter;
}

// The calculator reads numbers in the classic locale that start-up builds.
class ValueConverters : public testing::Test
{
protected:
    CStartupGlobals m_globals{kFoundationGlobals};
};

}  // namespace

TEST_F(ValueConverters, ReadTextsAsTheirInstancesDo)
{
    struct Case
    {
        const char* instance;
        std::function<CParsed(const std::wstring&)> read;
        const wchar_t* text;
        double value;
        UINT id;
    };
    // The number after the type is the count of decimals. An integer with 3 stores thousandths, so
    // 1.2345 becomes 1234, and 4294968 would need 4294968000, more than an unsigned long holds,
    // which counts as a format error. A double with 1 decimal is held to what fits an int in
    // tenths: 214748364.8 gives 2147483648, one too many.
    const Case cases[] = {
        {"int, 3", Reader(CIntConverter<int, 3>()), L"1.2345", 1234, 0},
        {"int, 1", Reader(CIntConverter<int, 1>()), L"-0.5", -5, 0},
        {"int, 0", Reader(CIntConverter<int>()), L" 1", 0, IDS_NUMBER_FORMAT_INVALID},
        {"int, 0", Reader(CIntConverter<int>()), L"", 0, IDS_NUMBER_FORMAT_INVALID},
        {"int, 0", Reader(CIntConverter<int>()), L"abc", 0, IDS_NUMBER_FORMAT_INVALID},
        {"int 1..10", Reader(Bounded<CIntConverter<int>>(1, 10)), L"99999999999", 0, IDS_NUMBER_TOO_LARGE},
        {"int 1..10", Reader(Bounded<CIntConverter<int>>(1, 10)), L"0", 0, IDS_NUMBER_TOO_SMALL},
        {"int 1..10", Reader(Bounded<CIntConverter<int>>(1, 10)), L"11", 0, IDS_NUMBER_TOO_LARGE},
        {"int 1..10", Reader(Bounded<CIntConverter<int>>(1, 10)), L"10", 10, 0},
        {"long, 0", Reader(CIntConverter<long>()), L"-2147483648", -2147483648.0, 0},
        {"unsigned long, 0", Reader(CIntConverter<unsigned long>()), L"4294967295", 4294967295.0, 0},
        {"unsigned long, 0", Reader(CIntConverter<unsigned long>()), L"-1", 0, IDS_NUMBER_FORMAT_INVALID},
        {"unsigned long, 3", Reader(CIntConverter<unsigned long, 3>()), L"1.5", 1500, 0},
        {"unsigned long, 3", Reader(CIntConverter<unsigned long, 3>()), L"4294968", 0, IDS_NUMBER_FORMAT_INVALID},
        {"double, 2", Reader(CFloatConverter<double, 2>()), L"", 0, 0},
        {"double, 2 required", Reader(Required()), L"", 0, IDS_NUMBER_FORMAT_INVALID},
        {"double, 1 from 1", Reader(EmptyBelowMin()), L"", 0, IDS_NUMBER_TOO_SMALL},
        {"double, 2", Reader(CFloatConverter<double, 2>()), L"1.25x", 1.25, 0},
        {"double, 2", Reader(CFloatConverter<double, 2>()), L"x", 0, 0},
        {"double, 2", Reader(CFloatConverter<double, 2>()), L"nan", 0, IDS_NUMBER_FORMAT_INVALID},
        {"double, 1", Reader(CFloatConverter<double, 1>()), L"-214748364.9", 0, IDS_NUMBER_TOO_SMALL},
        {"double, 1", Reader(CFloatConverter<double, 1>()), L"214748364.8", 0, IDS_NUMBER_TOO_LARGE},
        {"double 0..5", Reader(Bounded<CFloatConverter<double, 1>>(0.0, 5.0)), L"5.5", 0, IDS_NUMBER_TOO_LARGE},
        {"calc, 3", Reader(CSimpleCalcConverter<double, 3>()), L"1/5", 0.2, 0},
        {"calc, 3", Reader(CSimpleCalcConverter<double, 3>()), L"1/", 0, IDS_PARSING_ERROR},
        {"calc, 3", Reader(CSimpleCalcConverter<double, 3>()), L"0/0", 0, IDS_NUMBER_FORMAT_INVALID},
        {"calc, 3", Reader(CSimpleCalcConverter<double, 3>()), L"2^40", 0, IDS_NUMBER_TOO_LARGE},
    };
    for (const Case& c : cases) {
        // Copying wide characters one by one into a narrow string works because the table's texts
        // are plain ASCII.
        SCOPED_TRACE(testing::Message() << c.instance << " '" << std::string(c.text, c.text + wcslen(c.text)) << "'");
        const CParsed parsed = c.read(c.text);
        EXPECT_EQ(parsed.id, c.id);
        if (c.id == 0) {
            EXPECT_DOUBLE_EQ(parsed.value, c.value);
        }
    }
}

TEST_F(ValueConverters, MessagesQuoteTheTextAsTyped)
{
    try {
        CIntConverter<int>().Parse(L"abc");
        // Without this a parse that throws nothing would pass unnoticed.
        FAIL() << "no error";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_text, L"Not a valid number: abc");
    }
}

TEST_F(ValueConverters, WriteFieldsAsTheirInstancesDo)
{
    // Trailing zeros are dropped, so 1500 thousandths read 1.5 and not 1.500, and the sign
    // survives when the whole part is 0, as in -0.5.
    EXPECT_EQ((CIntConverter<int, 3>().Format(1500)), L"1.5");
    EXPECT_EQ((CIntConverter<int, 1>().Format(-5)), L"-0.5");
    EXPECT_EQ((CIntConverter<unsigned long, 3>().Format(4294967295ul)), L"4294967.295");
    EXPECT_EQ(CIntConverter<long>().Format(-7L), L"-7");

    // 1.125 and 0.125 are exact in binary, so these are true halves, and they round away from zero
    // on both sides.
    CFloatConverter<double, 2> twoDigits;
    EXPECT_EQ(twoDigits.Format(1.125), L"1.13");
    EXPECT_EQ(twoDigits.Format(-0.125), L"-0.13");
    EXPECT_EQ(twoDigits.Format(2.0), L"2");
    EXPECT_EQ(twoDigits.Format(std::numeric_limits<double>::quiet_NaN()), L"");
    // In hundredths this is 2147483648, one more than the largest int, and the field is left empty
    // as it is for a NaN.
    EXPECT_EQ(twoDigits.Format(21474836.48), L"");
    // The scale multiplies on the way out and divides on the way in, so 0.5 shows as 50 and 50
    // reads back as 0.5.
    twoDigits.m_scale = 100.0;
    EXPECT_EQ(twoDigits.Format(0.5), L"50");
    EXPECT_DOUBLE_EQ(twoDigits.Parse(L"50"), 0.5);
    EXPECT_EQ(CStringConverter().Parse(L" as typed "), L" as typed ");
}
