/*
 * Pins the calculator's grammar, its arithmetic limits and its error texts, then the conversion
 * that turns full-width input into the bytes it parses. Most tests run a table of texts through a
 * small helper that evaluates one text or captures its error. The conversion comes before the
 * calculator in the path of the data: its result is a narrow string that is passed straight to the
 * evaluation.
 */
#include "foundation/SimpleCalc.h"
#include "resources/strings/foundation.h"

#include "foundation/ErrorGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A new calculator for each text keeps one parse, failed or not, from affecting the next.
double Calc(const std::string& text)
{
    CSimpleCalc calc;
    return calc.Calc(text);
}

// The error of a text that does not parse.
CSimpleErr CalcError(const std::string& text)
{
    CSimpleErr err;
    InvokeCapturingError(err, [&] { Calc(text); });
    return err;
}

TEST(CSimpleCalc, ValuesFollowPrecedenceAndAssociativity)
{
    // Angles are in degrees. The comparison below is exact, so the expected values must be
    // computed in the same form, angle * pi / 180, to round alike.
    const double pi = 3.141592653589793;
    // Powers group from the left: 2 ^ 3 ^ 2 is 8 ^ 2 = 64. A unary minus takes in the powers,
    // products and quotients after it but stops at + and -: 2 / - 4 * 2 is 2 / -(4 * 2) = -0.25,
    // and 2 ^ - 1 * 3 is 2 ^ -3 = 0.125, while 2 * - 1 - 3 is -2 - 3 = -5.
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        {"1 + 2 * 3", 7},
        {"( 1 + 2 ) * 3", 9},
        {"1 - 2 - 3", -4},
        {"8 / 2 / 2", 2},
        {"2 * 3 ^ 2", 18},
        {"- 3 ^ 2 * 2", -18},
        {"- 1 + 2", 1},
        {"2 ^ 3 ^ 2", 64},
        {"2 / - 4 * 2", -0.25},
        {"2 ^ - 1 * 3", 0.125},
        {"- 2 ^ 2", -4},
        {"2 - - 1", 3},
        {"- - 1", 1},
        {"2 * - 1 - 3", -5},
        {"2 ^ - 3 ^ 2", std::pow(2.0, -9.0)},
        {"0 ^ 0", 1},
        {"sin(30)", std::sin(30 * pi / 180)},
        {"SIN(90)", 1},
        {"Sin(90)", 1},
        {"cos(60)", std::cos(60 * pi / 180)},
        {"sin(cos(0) * 90)", 1},
        {"tan(45)", std::tan(45 * pi / 180)},
        {".5", 0.5},
        {"1.5E+2", 150},
        {"1e-2", 0.01},
        {"2d3", 2000},
        {"1.5D-2", 0.015},
        {"\t1 +\n2 ", 3},
        {"((((7))))", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value, Calc(c.text));
    }
}

TEST(CSimpleCalc, ArithmeticProblemsAreValuesNotErrors)
{
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(infinity, Calc("1/0"));
    EXPECT_EQ(-infinity, Calc("-1/0"));
    EXPECT_TRUE(std::isnan(Calc("0/0")));
    EXPECT_EQ(infinity, Calc("1e999"));
    EXPECT_TRUE(std::isnan(Calc("(-8) ^ 0.5")));
    // A minus must negate, not subtract from zero: 0 - 0 would give +0. Only the sign bit shows
    // the difference, since -0 equals 0.
    EXPECT_TRUE(std::signbit(Calc("-0")));
    // Pi / 2 has no exact double, so the tangent is huge but finite.
    EXPECT_TRUE(std::isfinite(Calc("tan(90)")));
}

TEST(CSimpleCalc, SyntaxErrorsNameTheTokenWhereTheTextStopped)
{
    const struct
    {
        const char* text;
        // An empty token means that the text ended too early. A point needs a digit after it, so
        // "1." stops at the point, while "1.2.3" reads 1.2 and then .3 as a second number. A
        // carriage return is not blank space here, unlike tab and newline.
        const wchar_t* token;
    } cases[] = {
        {"1 +", L""},   {"", L""},       {"   ", L""},   {"(", L""},     {"+ 2", L"+"},  {"3 4", L"4"},
        {"sin 30", L"30"}, {"1,5", L","}, {"pi", L"p"},  {"1.", L"."},   {"5.e1", L"."}, {"0x10", L"x"},
        {"1_000", L"_"}, {"1)", L")"},    {"()", L")"},  {"2(3)", L"("}, {"2 * * 3", L"*"}, {"1\r", L"\r"},
        {"1e", L"e"},   {"1.2.3", L".3"}, {"sinx(1)", L"x"}, {"sin(1", L""}, {"2d", L"d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CSimpleErr err = CalcError(c.text);
        EXPECT_EQ(IDS_PARSING_ERROR, err.m_id);
        EXPECT_EQ(std::wstring(L"Parsing error\n\nparse error at token '") + c.token + L"'", err.m_text);
    }
}

TEST(CSimpleCalc, NestingBeyondTheParseStackIsAnErrorNotACrash)
{
    const CSimpleErr parens = CalcError(std::string(20000, '(') + "1" + std::string(20000, ')'));
    EXPECT_EQ(IDS_PARSING_ERROR, parens.m_id);
    // Only the start is compared, so the token at which the stack ran out may change with the
    // stack's size.
    EXPECT_EQ(0u, parens.m_text.find(L"Parsing error\n\nparser stack overflow at token '")) << parens.m_text;

    const CSimpleErr minus = CalcError(std::string(20000, '-') + "1");
    EXPECT_EQ(0u, minus.m_text.find(L"Parsing error\n\nparser stack overflow")) << minus.m_text;

    // The limit must leave room for a thousand levels. In the line below, an even number of
    // minuses gives +1.
    EXPECT_EQ(1, Calc(std::string(1000, '(') + "1" + std::string(1000, ')')));
    EXPECT_EQ(1, Calc(std::string(1000, '-') + "1"));
}

TEST(CSimpleCalc, LongTokensAreRead)
{
    EXPECT_EQ(3, Calc(std::string(20000, ' ') + "3"));
    EXPECT_EQ(std::numeric_limits<double>::infinity(), Calc(std::string(20000, '9')));
}

TEST(ToHalfWidthAscii, MapsFullWidthFormsAndRefusesTheRest)
{
    EXPECT_EQ("1+2", ToHalfWidthAscii(L"１＋２"));
    EXPECT_EQ(3, Calc(ToHalfWidthAscii(L"１＋２")));
    EXPECT_EQ(1, Calc(ToHalfWidthAscii(L"ＳＩＮ（９０）")));
    // The ideographic space becomes a plain one, and the curly quotes become backtick, apostrophe
    // and double quote in that order.
    EXPECT_EQ(" `'\"", ToHalfWidthAscii(L"\u3000\u2018\u2019\u201D"));
    // A character above ASCII but within one byte passes as that byte.
    EXPECT_EQ(std::string("\xE9", 1), ToHalfWidthAscii(L"\u00E9"));
    EXPECT_EQ("!#$%&()~", ToHalfWidthAscii(L"！＃＄％＆（）～"));

    // Only the first refused character is named: "1" followed by a left double quote reports just
    // the quote. Full-width small letters are refused although the capitals above convert.
    const struct
    {
        const wchar_t* text;
        const wchar_t* rejected;
    } cases[] = {
        {L"ｓｉｎ(1)", L"ｓ"}, {L"\uFF02", L"\uFF02"}, {L"\uFF07", L"\uFF07"},
        {L"\uFF40", L"\uFF40"}, {L"1\u201C", L"\u201C"}, {L"日", L"日"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        CSimpleErr err;
        InvokeCapturingError(err, [&] { ToHalfWidthAscii(c.text); });
        EXPECT_EQ(IDS_CANNOT_CONVERT_TO_ASCII, err.m_id);
        EXPECT_EQ(std::wstring(L"Cannot convert to ASCII: ") + c.rejected, err.m_text);
    }
}

}  // namespace
