/*
 * Pins down which date texts ParseDateTime reads, what it leaves in the fields when it refuses
 * one, and that long or numerous texts stay within a processor time limit. Further tests carry
 * parsed fields through FILETIME and back, since parsing and conversion judge a date separately: a
 * text can be read and its date still not convert. The last test covers the sort order of file
 * times.
 */
#include "foundation/DateTime.h"

#include "support/ProcessorTime.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A plain copy of the time's fields, so a whole time can be compared and printed by one EXPECT_EQ.
// The remainder counts 100-nanosecond steps below the millisecond: a fraction of .1234567 is 123
// milliseconds and a remainder of 4567.
struct Fields
{
    WORD year, month, day, hour, minute, second, milliseconds, remainder;
};

Fields FieldsOf(const CPreciseSystemTime& t)
{
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wRemainder};
}

bool operator==(const Fields& a, const Fields& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.milliseconds == b.milliseconds && a.remainder == b.remainder;
}

// gtest finds this by argument lookup and uses it to print both sides of a failed comparison, so
// it must stay in the namespace of Fields.
void PrintTo(const Fields& f, std::ostream* os)
{
    *os << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":" << f.second << "."
        << f.milliseconds << "+" << f.remainder;
}

TEST(ParseDateTime, ReadsEveryForm)
{
    // Fractions are filled up with zeros on the right, so .5 is 500 milliseconds and .12345 leaves
    // a remainder of 4500; digits after the seventh are dropped, not rounded. A missing month or
    // day reads as 1. Ranges are not checked here, so month 13 and day 45 come through. Year 99999
    // keeps 99999 - 65536 = 34463, and a year beyond 32 bits stops at 2147483647, whose low 16
    // bits are 65535.
    const struct
    {
        const wchar_t* text;
        Fields fields;
    } cases[] = {
        {L"2024-01-05T03:04:05.1234567Z", {2024, 1, 5, 3, 4, 5, 123, 4567}},
        {L"2024-01-05T03:04:05.5Z", {2024, 1, 5, 3, 4, 5, 500, 0}},
        {L"2024-01-05T03:04:05.12Z", {2024, 1, 5, 3, 4, 5, 120, 0}},
        {L"2024-01-05T03:04:05.123456789Z", {2024, 1, 5, 3, 4, 5, 123, 4567}},
        {L"2024-01-05T03:04:05.12345Z", {2024, 1, 5, 3, 4, 5, 123, 4500}},
        {L"2024-01-05T03:04:05Z", {2024, 1, 5, 3, 4, 5, 0, 0}},
        {L"2024-01-05 t 03:04 z", {2024, 1, 5, 3, 4, 0, 0, 0}},
        {L"2024-01-05T03Z", {2024, 1, 5, 3, 0, 0, 0, 0}},
        {L"2024-01-05Z", {2024, 1, 5, 0, 0, 0, 0, 0}},
        {L"2024/1/5 3:04:05.25", {2024, 1, 5, 3, 4, 5, 250, 0}},
        {L"2024/1/5 3:04:05", {2024, 1, 5, 3, 4, 5, 0, 0}},
        {L"2024/1/5 3:04", {2024, 1, 5, 3, 4, 0, 0, 0}},
        {L"2024/1/5, 3", {2024, 1, 5, 3, 0, 0, 0, 0}},
        {L" 2024.01.05 ", {2024, 1, 5, 0, 0, 0, 0, 0}},
        {L"2024_01_05", {2024, 1, 5, 0, 0, 0, 0, 0}},
        {L"2024・01・05", {2024, 1, 5, 0, 0, 0, 0, 0}},
        {L"２０２４／０１／０５", {2024, 1, 5, 0, 0, 0, 0, 0}},
        {L"２０２４－１２－３１　２３：５９", {2024, 12, 31, 23, 59, 0, 0, 0}},
        {L"2024/1/5 3時4分5秒", {2024, 1, 5, 3, 4, 5, 0, 0}},
        {L"2024/1/5 3時4分", {2024, 1, 5, 3, 4, 0, 0, 0}},
        {L"2024/1/5、3時", {2024, 1, 5, 3, 0, 0, 0, 0}},
        {L"2024年1/5 3:04:05.1", {2024, 1, 5, 3, 4, 5, 100, 0}},
        {L"2024年1-5 3:04:05", {2024, 1, 5, 3, 4, 5, 0, 0}},
        {L"2024年1-5 3:04", {2024, 1, 5, 3, 4, 0, 0, 0}},
        {L"2024年1-5 3", {2024, 1, 5, 3, 0, 0, 0, 0}},
        {L"2024年1.5", {2024, 1, 5, 0, 0, 0, 0, 0}},
        {L"2024年1月5日 3:04:05.001", {2024, 1, 5, 3, 4, 5, 1, 0}},
        {L"2024年1月5日3:04:05", {2024, 1, 5, 3, 4, 5, 0, 0}},
        {L"2024年1月5日 3:04", {2024, 1, 5, 3, 4, 0, 0, 0}},
        {L"2024年1月5日 3", {2024, 1, 5, 3, 0, 0, 0, 0}},
        {L"2024年1月5日", {2024, 1, 5, 0, 0, 0, 0, 0}},
        {L"2024年1月", {2024, 1, 1, 0, 0, 0, 0, 0}},
        {L"2024年", {2024, 1, 1, 0, 0, 0, 0, 0}},
        {L"２０２４年１２月３１日　２３時５９分５８秒", {2024, 12, 31, 23, 59, 58, 0, 0}},
        {L"2024年1月5日 3時4分", {2024, 1, 5, 3, 4, 0, 0, 0}},
        {L"2024年1月5日 3時", {2024, 1, 5, 3, 0, 0, 0, 0}},
        {L"2024/13/45", {2024, 13, 45, 0, 0, 0, 0, 0}},
        // Fields keep their low 16 bits; digits beyond 32 bits stop growing first.
        {L"99999/1/1", {static_cast<WORD>(99999 & 0xFFFF), 1, 1, 0, 0, 0, 0, 0}},
        {L"99999999999/1/1", {static_cast<WORD>(2147483647 & 0xFFFF), 1, 1, 0, 0, 0, 0, 0}},
        {L"", {0, 0, 0, 0, 0, 0, 0, 0}},
        {L"0", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        CPreciseSystemTime time;
        // A stale hour that no text contains: a form without a time must set it to 0, not leave it
        // alone.
        time.wHour = 99;
        EXPECT_TRUE(ParseDateTime(c.text, time));
        EXPECT_EQ(c.fields, FieldsOf(time));
    }
}

TEST(ParseDateTime, RefusesOtherTexts)
{
    // Near misses of accepted forms: the dashed date with T and a time needs its closing Z, a
    // dashed year and month need a day, and "00" is refused although "0" is read.
    for (const wchar_t* text : {L"2024-01-05T03:04:05", L"10:20", L"2024-01", L"abc", L"2024/1/5 x", L"00"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        CPreciseSystemTime time;
        time.wHour = 99;
        EXPECT_FALSE(ParseDateTime(text, time));
        // A refusal also overwrites the time, with month and day 1, unlike the text "0", which is
        // read with both at 0.
        EXPECT_EQ((Fields{0, 1, 1, 0, 0, 0, 0, 0}), FieldsOf(time));
    }
}

TEST(ParseDateTime, LongTextsAreRefusedInBoundedTimeWithoutThrowing)
{
    // The first made the library throw out of the reader; the others
    // backtracked for seconds each.
    const std::wstring cases[] = {
        L"2024\u5E741\u67081\u65E5" + std::wstring(2400, L' '),
        std::wstring(100000, L'1'),
        L"2024-01-05" + std::wstring(100000, L' ') + L"x",
        std::wstring(50000, L' ') + L"2024/1/5 3:04" + std::wstring(50000, L' '),
    };
    // The limit covers all four texts together and counts processor time, so a busy machine does
    // not use it up by waiting.
    fvt_test::ExpectWithinProcessorTime(20.0, [&] {
        for (const std::wstring& text : cases) {
            SCOPED_TRACE(text.size());
            CPreciseSystemTime time;
            // Starts as true so that a call that throws fails the check below as well.
            bool parsed = true;
            EXPECT_NO_THROW(parsed = ParseDateTime(text, time));
            EXPECT_FALSE(parsed);
        }
    });
    // Blanks around a date a person wrote still read.
    CPreciseSystemTime time;
    // Only the length makes the difference to the first long text: the same date with a few blanks
    // is read.
    EXPECT_TRUE(ParseDateTime(L"   2024\u5E741\u67081\u65E5   ", time));
    EXPECT_EQ((Fields{2024, 1, 1, 0, 0, 0, 0, 0}), FieldsOf(time));
}

TEST(ParseDateTime, ThousandsOfDatesReadQuickly)
{
    // Compiling the forms at every call made 100,000 cache entries take minutes.
    fvt_test::ExpectWithinProcessorTime(20.0, [] {
        CPreciseSystemTime time;
        // 20000 texts in 20 seconds allow a millisecond each. The ASSERT leaves the lambda at the
        // first failure, so a broken reader does not report thousands of times.
        for (int i = 0; i < 20000; ++i)
            ASSERT_TRUE(ParseDateTime(L"2024\u5E741\u67081\u65E5 3\u66424\u5206", time));
    });
}

TEST(DateTimePatterns, HasTheTwentyEightFormsInOrder)
{
    // The size is asserted first because the lines below index up to 27, the last form. A form
    // added or moved before one of these places shifts it and shows up here.
    ASSERT_EQ(28u, DateTimePatterns().size());
    EXPECT_STREQ(L"YMD1234", DateTimePatterns()[0].tags);
    EXPECT_STREQ(L"Y", DateTimePatterns()[24].tags);
    EXPECT_STREQ(L"YMD1", DateTimePatterns()[27].tags);
}

// The folder-cache form: milliseconds, then the remainder only when not 0.
std::wstring CacheText(const CPreciseSystemTime& t)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%04u-%02u-%02uT%02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond, t.wMilliseconds);
    std::wstring result = text;
    if (t.wRemainder != 0) {
        // The four digits are padded because they continue the three of the milliseconds: a
        // remainder of 1 must give .0000001, while an unpadded 1 would read as .0001.
        std::swprintf(text, 64, L"%04u", t.wRemainder);
        result += text;
    }
    return result + L"Z";
}

TEST(CPreciseSystemTime, RoundTripThroughTheCacheTextIsExact)
{
    // The three values end in a full seven-digit fraction, in no fraction at all, and in a single
    // 100-nanosecond step, which needs the padding zeros.
    for (const ULONGLONG ticks : {133500000001234567ULL, 133500000000000000ULL, 116444736000000001ULL}) {
        SCOPED_TRACE(ticks);
        // FILETIME keeps the count in two halves; the cast to DWORD drops the upper 32 bits for
        // the low one.
        const FILETIME original{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
        CPreciseSystemTime time;
        ASSERT_TRUE(time.FromFileTime(original));
        CPreciseSystemTime parsed;
        ASSERT_TRUE(ParseDateTime(CacheText(time), parsed)) << testing::PrintToString(CacheText(time));
        FILETIME back{};
        ASSERT_TRUE(parsed.ToFileTime(back));
        EXPECT_EQ(original.dwLowDateTime, back.dwLowDateTime);
        EXPECT_EQ(original.dwHighDateTime, back.dwHighDateTime);
    }
}

TEST(CPreciseSystemTime, InvalidFieldsDoNotConvert)
{
    // Neither a fresh time nor one with month 13 is a real date. The parser accepts the second, so
    // ToFileTime is where it must be stopped.
    FILETIME fileTime{};
    EXPECT_FALSE(CPreciseSystemTime().ToFileTime(fileTime));
    CPreciseSystemTime time;
    ASSERT_TRUE(ParseDateTime(L"2024/13/45", time));
    EXPECT_FALSE(time.ToFileTime(fileTime));
}

TEST(CPreciseSystemTime, ATimeTooLateToTurnBackIntoFieldsDoesNotConvert)
{
    // It would load, and then every save of it would fail.
    for (const wchar_t* text : {L"30828-09-14T02:48:05.999Z", L"30828-09-14T02:48:05.4775807Z", L"60000-1-1"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        CPreciseSystemTime time;
        ASSERT_TRUE(ParseDateTime(text, time));
        FILETIME fileTime{};
        // Refusing the conversion is fine; what may not happen is a file time that FromFileTime
        // cannot read. The second text is the largest signed 64-bit count of ticks, the first lies
        // about half a second beyond it.
        if (time.ToFileTime(fileTime)) {
            CPreciseSystemTime back;
            EXPECT_TRUE(back.FromFileTime(fileTime));
        }
    }
    // The other side of the limit: SYSTEMTIME's years end at 30827, so its last millisecond must
    // still convert both ways.
    CPreciseSystemTime latest;
    ASSERT_TRUE(ParseDateTime(L"30827-12-31T23:59:59.999Z", latest));
    FILETIME fileTime{};
    ASSERT_TRUE(latest.ToFileTime(fileTime));
    CPreciseSystemTime back;
    EXPECT_TRUE(back.FromFileTime(fileTime));
}

TEST(CompareFileTimeZeroFirst, ZeroSortsBeforeEveryRealTime)
{
    const FILETIME zero{0, 0};
    const FILETIME early{1, 0};
    // The late time has a low half of 0 and the early one of 1, so comparing the low halves first
    // would give the wrong order.
    const FILETIME late{0, 0x7FFFFFFF};
    EXPECT_EQ(0, CompareFileTimeZeroFirst(zero, zero));
    EXPECT_EQ(-1, CompareFileTimeZeroFirst(zero, late));
    EXPECT_EQ(1, CompareFileTimeZeroFirst(early, zero));
    EXPECT_EQ(-1, CompareFileTimeZeroFirst(early, late));
    EXPECT_EQ(1, CompareFileTimeZeroFirst(late, early));
    EXPECT_EQ(0, CompareFileTimeZeroFirst(late, late));
}

}  // namespace
