/*
 * Checks the conversion between integers with an implied number of decimals and their text, and
 * the reading of plain counts. Tables fix the written and parsed forms, then a round trip feeds
 * the output of FormatFixedPoint back into ParseFixedPoint. The parsers report failure by their
 * result and leave the output variable alone, which the tests detect by presetting it to 77.
 */
#include "foundation/FixedPoint.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>

TEST(FormatFixedPoint, WritesImpliedDecimals)
{
    struct Case
    {
        int value;
        int digits;
        bool keepZeros;
        const wchar_t* text;
    };
    // 1050 with 3 digits is 1.050; without keepZeros the last zero goes, giving "1.05", and 1000
    // loses the point as well. The INT_MIN rows guard the sign handling, since its magnitude
    // 2147483648 does not fit in an int.
    const Case cases[] = {
        {1500, 3, false, L"1.5"},    {1050, 3, false, L"1.05"},  {1000, 3, false, L"1"},
        {5, 3, false, L"0.005"},     {-1500, 3, false, L"-1.5"}, {-5, 3, false, L"-0.005"},
        {1000, 3, true, L"1.000"},   {-5, 1, false, L"-0.5"},    {42, 0, false, L"42"},
        {-7, 0, false, L"-7"},       {0, 3, false, L"0"},        {0, 2, true, L"0.00"},
        {INT_MIN, 0, false, L"-2147483648"}, {INT_MIN, 9, false, L"-2.147483648"},
        {INT_MAX, 9, false, L"2.147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.digits);
        EXPECT_EQ(FormatFixedPoint(c.value, c.digits, c.keepZeros), c.text);
    }
    // LONG is a type of its own beside int, so this also checks that such a call compiles. Leaving
    // out the last argument drops trailing zeros.
    EXPECT_EQ(FormatFixedPoint(LONG{-1500}, 3), L"-1.5");
}

TEST(ParseFixedPoint, ReadsGoodTextsAndRejectsOthers)
{
    struct Case
    {
        const wchar_t* text;
        int digits;
        bool ok;
        int value;
    };
    // Surplus decimals are cut, not rounded: "1.9999" with 2 digits gives 199. With 0 digits a
    // number that is too large is clamped to the int limits, but with 3 digits "2147483.648" would
    // be 2147483648 and is refused. A newline is tolerated where one line holds the number, a
    // leading space is not.
    const Case cases[] = {
        {L"1.5", 3, true, 1500},
        {L"1.23456", 3, true, 1234},
        {L"+2", 3, true, 2000},
        {L"1.", 3, true, 1000},
        {L"-0.25", 3, true, -250},
        {L"-0.5", 1, true, -5},
        {L"2147483.647", 3, true, INT_MAX},
        {L"-2147483.648", 3, true, INT_MIN},
        {L"1.9999", 2, true, 199},
        {L"12.9", 0, true, 12},
        {L"-3", 0, true, -3},
        {L"99999999999", 0, true, INT_MAX},
        {L"-99999999999", 0, true, INT_MIN},
        {L"12\n", 0, true, 12},
        {L"abc\n12", 0, true, 12},
        {L"2147483.648", 3, false, 0},
        {L"-2147483.649", 3, false, 0},
        {L".5", 3, false, 0},
        {L"1,5", 3, false, 0},
        {L"1e3", 3, false, 0},
        {L" 12", 0, false, 0},
        {L"", 0, false, 0},
        {L"+-1", 0, false, 0},
        {L"1", -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << std::string(c.text, c.text + wcslen(c.text)) << "' " << c.digits);
        // The preset shows whether a refused text left the output untouched.
        int value = 77;
        EXPECT_EQ(ParseFixedPoint(value, c.text, c.digits), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 77);
    }
}

// What a stored field cannot hold is refused rather than clamped.
TEST(ParseFixedPoint, ExactRefusesAnIntegerPartBeyond32Bits)
{
    for (const wchar_t* text : {L"99999999999", L"-99999999999", L"2147483648", L"-2147483649"}) {
        SCOPED_TRACE(testing::Message() << std::string(text, text + wcslen(text)));
        int value = 77;
        // The last argument asks for exactness: the same text that clamps to INT_MAX without it is
        // refused here.
        EXPECT_FALSE(ParseFixedPoint(value, text, 0, true));
        EXPECT_EQ(value, 77);
    }
    int value = 0;
    // The limits themselves still fit, so the refusal starts one step beyond them.
    EXPECT_TRUE(ParseFixedPoint(value, L"-2147483648", 0, true));
    EXPECT_EQ(value, INT_MIN);
    EXPECT_TRUE(ParseFixedPoint(value, L"2147483647", 0, true));
    EXPECT_EQ(value, INT_MAX);
}

TEST(ParseFixedPoint, ReadsBackEveryWrittenValue)
{
    const int values[] = {0, 1, -1, 5, -5, 9, -9, 10, 123456789, -123456789, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
    // Nine is the largest count whose power of ten fits in an int; INT_MAX then reads
    // "2.147483647".
    for (int digits = 0; digits <= 9; ++digits) {
        for (const int value : values) {
            for (const bool keepZeros : {false, true}) {
                SCOPED_TRACE(testing::Message() << value << " " << digits << " " << keepZeros);
                int read = 0;
                // Both settings of keepZeros must read back alike, since "1" and "1.000" both mean
                // 1000 at 3 digits.
                ASSERT_TRUE(ParseFixedPoint(read, FormatFixedPoint(value, digits, keepZeros), digits));
                EXPECT_EQ(read, value);
            }
        }
    }
}

TEST(ParseSizeT, ReadsUnsignedCounts)
{
    struct Case
    {
        const wchar_t* text;
        bool ok;
        UINT64 value;
    };
    // The output has 64 bits, yet the accepted range ends at 2147483647; the next number is
    // refused, not clamped. Decimals are cut, so "1.5" gives 1.
    const Case cases[] = {
        {L"15", true, 15},   {L"1.5", true, 1}, {L"+3", true, 3}, {L"2147483647", true, 2147483647},
        {L"2147483648", false, 0}, {L"99999999999999999999", false, 0},
        {L"-1", false, 0},   {L"", false, 0},   {L"x", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        UINT64 value = 77;
        EXPECT_EQ(ParseSizeT(value, c.text), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 77u);
    }
}
