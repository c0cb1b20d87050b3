/*
 * Checks the conversions between numbers and text: packed version numbers, hex digits, 64-bit
 * integers, the WORD range check and doubles. Faulty input is tried beside good input, which fixes
 * how each one fails: a false result, a zero or a captured error.
 */
#include "resources/strings/foundation.h"
#include "settings/ValueText.h"

#include "foundation/ErrorGuard.h"

#include <gtest/gtest.h>


TEST(ParseVersionText, PacksOneToFourBytes)
{
    struct Case
    {
        const wchar_t* text;
        bool ok;
        DWORD version;
    };
    // Each part fills one byte from the top and missing parts are zero, so "1.2" gives 0x01020000.
    const Case cases[] = {
        {L"1.0.8.0", true, 0x01000800}, {L"1.2", true, 0x01020000}, {L"10.0.0.1", true, 0x0A000001},
        {L"255.255.255.255", true, 0xFFFFFFFF},
        {L"1.0.8.0.1", false, 0},       {L"1..2", false, 0},         {L"1.256", false, 0},
        {L"256.0.0.0", false, 0},       {L"1.0.8.x", false, 0},      {L"", false, 0},
        {L"1.-1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The starting value 77 shows that a failed parse leaves the output untouched.
        DWORD version = 77;
        EXPECT_EQ(ParseVersionText(version, c.text), c.ok);
        EXPECT_EQ(version, c.ok ? c.version : 77u);
    }
    EXPECT_EQ(FormatVersionText(0x01000800), L"1.0.8.0");
    EXPECT_EQ(FormatVersionText(0x0A000001), L"10.0.0.1");
}

TEST(ValueText, SmallConversions)
{
    EXPECT_EQ(HexDigitValue(L'7'), 7);
    EXPECT_EQ(HexDigitValue(L'a'), 10);
    EXPECT_EQ(HexDigitValue(L'F'), 15);
    EXPECT_EQ(HexDigitValue(L'g'), 0);
    EXPECT_EQ(UInt64ToText(18446744073709551615ull), L"18446744073709551615");
    EXPECT_EQ(CheckWordRange(0xFFFF), 0xFFFF);

    my::CException err{0};
    InvokeCapturingError(err, [] { CheckWordRange(70000); });
    EXPECT_EQ(err.m_id, IDS_CAST_ERROR);
    EXPECT_EQ(err.m_text, L"Cast error DWORD to WORD: 70000");
}

TEST(ValueText, DoublesAsADefaultStreamWritesThem)
{
    EXPECT_EQ(FormatDouble(1.5), L"1.5");
    EXPECT_EQ(FormatDouble(1.0), L"1");
    EXPECT_EQ(FormatDouble(0.1), L"0.1");
    EXPECT_EQ(FormatDouble(-2.25), L"-2.25");
    // Six significant digits are kept, so reading this text back gives 1234570.
    EXPECT_EQ(FormatDouble(1234567.0), L"1.23457e+06");
    EXPECT_EQ(FormatDouble(0.00001), L"1e-05");

    EXPECT_DOUBLE_EQ(ParseDouble(L"1.5"), 1.5);
    // Leading blanks are skipped and reading stops at the first character that does not fit.
    EXPECT_DOUBLE_EQ(ParseDouble(L"  -2.5e1xyz"), -25.0);
    EXPECT_DOUBLE_EQ(ParseDouble(L"1.23457e+06"), 1234570.0);
    EXPECT_DOUBLE_EQ(ParseDouble(L"abc"), 0.0);
    EXPECT_DOUBLE_EQ(ParseDouble(L""), 0.0);
}
