/*
 * Checks the conversion of enum and flag values to names and back, down to the exact wording of
 * the errors. One table drives the conversions: its rows hold deferred calls, and Outcome runs a
 * call so that a result and a thrown error compare alike as text. A second test walks the whole
 * name table of the vocabularies it lists. A third ties chosen enumerators to spelled-out names,
 * which the walk can't do because it compares names only with their positions.
 */
#include "settings/Vocabulary.h"

#include "foundation/Strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A conversion gives its text (a parsed value in decimal), or the message
// of the error it throws.
struct CConversionCase
{
    const wchar_t* what;
    std::function<std::wstring()> convert;
    const wchar_t* expected;
};

// The call is deferred so that a throw happens inside Outcome's try and not while the table of
// cases is built. Only the pointer is captured, so the text must outlive the row; string literals
// do.
template <class TEnum>
std::function<std::wstring()> ParseEnum(const wchar_t* text)
{
    return [text] { return UIntToWString(static_cast<DWORD>(NameToEnum<TEnum>(text))); };
}

// Takes a DWORD rather than the enum so that a row can ask for values outside the table. The DWORD
// made from -1 becomes -1 again in the enum, and the message shows it so.
template <class TEnum>
std::function<std::wstring()> FormatEnum(DWORD value)
{
    return [value] { return EnumToName(static_cast<TEnum>(value)); };
}

// The combined bits come out in decimal: Unsharp is 1 and Mono is 8, so both together give 9 in
// either order.
template <class TFlags>
std::function<std::wstring()> Parse(const wchar_t* text)
{
    return [text] { return UIntToWString(ParseFlags<TFlags>(text)); };
}

// Names come out from the lowest bit up. A bit without a name makes the whole conversion throw,
// and the message shows just the unnamed bits: 0x7 with only bit 0 named reports 0x6.
template <class TFlags>
std::function<std::wstring()> Format(DWORD bits)
{
    return [bits] { return FormatFlags<TFlags>(bits); };
}

// Other exception types pass through and fail the test.
std::wstring Outcome(const CConversionCase& c)
{
    try {
        return c.convert();
    } catch (const my::CException& e) {
        return e.m_text;
    }
}

// The expected value is the position in the table, for flags too: Mono is found at 3, though its
// bit is 8. A name listed twice fails here, since one lookup can't equal two positions.
template <class T>
void ExpectEveryNameRoundTrips()
{
    const CVocabulary& vocabulary = VocabularyOf<T>();
    SCOPED_TRACE(vocabulary.typeText);
    for (size_t i = 0; i < vocabulary.names.size(); ++i)
        EXPECT_EQ(i, NameToEnumValue(vocabulary, vocabulary.names[i]));
}

}  // namespace

TEST(Vocabulary, ConvertsNamesBothWays)
{
    const CConversionCase cases[] = {
        {L"enum name", ParseEnum<fvt::SortType>(L"FNAME"), L"0"},
        {L"last enum name", ParseEnum<fvt::SortType>(L"RANDOM"), L"10"},
        {L"wrong case", ParseEnum<fvt::SortType>(L"fname"), L"Unknown name fvt::SortType::fname"},
        {L"misspelled", ParseEnum<fvt::SortType>(L"fnane"), L"Unknown name fvt::SortType::fnane"},
        {L"enum value", FormatEnum<WheelAction>(13), L"MarginCxRev"},
        {L"value past the table", FormatEnum<WheelAction>(14), L"Unknown value WheelAction::14"},
        {L"negative value", FormatEnum<WheelAction>(static_cast<DWORD>(-1)),
         L"Unknown value WheelAction::-1"},
        {L"empty flags", Parse<FilterFlags>(L""), L"0"},
        {L"two flags", Parse<FilterFlags>(L"Unsharp|Mono"), L"9"},
        {L"any order", Parse<FilterFlags>(L"Mono|Unsharp"), L"9"},
        {L"a name twice", Parse<FilterFlags>(L"Mono|Mono"), L"8"},
        {L"trailing separator", Parse<FilterFlags>(L"Unsharp|"), L"Unknown name FilterFlags::"},
        {L"flag in lower case", Parse<FilterFlags>(L"unsharp"), L"Unknown name FilterFlags::unsharp"},
        {L"blank around a name", Parse<FilterFlags>(L" Mono"), L"Unknown name FilterFlags:: Mono"},
        {L"every flag", Format<FilterFlags>(0x1FF),
         L"Unsharp|Mosaic|Level|Mono|InvertColor|InvertX|InvertY|Spotlight|ColorBalance"},
        {L"no flag", Format<FilterFlags>(0), L""},
        {L"bit without a name", Format<FilterFlags>(0x200), L"Unknown value FilterFlags::0x200"},
        {L"only the unnamed bits", Format<fvt::LoadFlags>(0x7),
         L"Unknown value fvt::LoadFlags::0x6"},
        {L"one-bit vocabulary", Format<fvt::PushActionFlags>(1), L"DESELECT_IF"},
        {L"one-bit vocabulary, bit 1", Format<fvt::PushActionFlags>(3),
         L"Unknown value fvt::PushActionFlags::0x2"},
        {L"filter flags", Format<fvt::SearchTextFlags::Flags>(3), L"NOT|ESCAPE_REGEX"},
        {L"filter flag name", Parse<fvt::SearchTextFlags::Flags>(L"NOT|NONE"),
         L"Unknown name fvt::SearchTextFlags::NONE"},
    };
    for (const CConversionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected side is a plain pointer, but Outcome returns a std::wstring, so the
        // contents are compared and not the addresses.
        EXPECT_EQ(c.expected, Outcome(c));
    }
}

TEST(Vocabulary, EveryNameRoundTrips)
{
    // The list is kept by hand: a vocabulary takes part in the round trip only once it has a line
    // here.
    ExpectEveryNameRoundTrips<fvt::AutoHideCursorType>();
    ExpectEveryNameRoundTrips<BkType>();
    ExpectEveryNameRoundTrips<fvt::CustomButtonType>();
    ExpectEveryNameRoundTrips<DragAction>();
    ExpectEveryNameRoundTrips<Edge>();
    ExpectEveryNameRoundTrips<FrameType>();
    ExpectEveryNameRoundTrips<LongPushAction>();
    ExpectEveryNameRoundTrips<LoupePos>();
    ExpectEveryNameRoundTrips<LoupeShape>();
    ExpectEveryNameRoundTrips<fvt::PushActionType>();
    ExpectEveryNameRoundTrips<RateType>();
    ExpectEveryNameRoundTrips<RatioType>();
    ExpectEveryNameRoundTrips<SelectType>();
    ExpectEveryNameRoundTrips<fvt::SortType>();
    ExpectEveryNameRoundTrips<TagBkType>();
    ExpectEveryNameRoundTrips<TransitionType>();
    ExpectEveryNameRoundTrips<WheelAction>();
    ExpectEveryNameRoundTrips<fvt::AutoScrollFlags>();
    ExpectEveryNameRoundTrips<fvt::ContextMenuFlags>();
    ExpectEveryNameRoundTrips<fvt::EditFlags>();
    ExpectEveryNameRoundTrips<FilterFlags>();
    ExpectEveryNameRoundTrips<fvt::LoupeFlags>();
    ExpectEveryNameRoundTrips<fvt::UIFlags>();
    ExpectEveryNameRoundTrips<WipeFlags>();
    ExpectEveryNameRoundTrips<fvt::LoadFlags>();
    ExpectEveryNameRoundTrips<fvt::PushActionFlags>();
    ExpectEveryNameRoundTrips<fvt::SearchTextFlags::Flags>();
}

// The enumerators of the code and the names of the file must not drift apart.
TEST(Vocabulary, NamesMatchTheEnumerators)
{
    // These go from the enumerator's own value to a literal name, so a value that moves without
    // its name shows up as a different text.
    EXPECT_EQ(L"JAPANESE_PAPER_GRAY", EnumToName(BkType::JAPANESE_PAPER_GRAY));
    EXPECT_EQ(L"Fixed_9x16", EnumToName(RatioType::Fixed_9x16));
    EXPECT_EQ(L"None", EnumToName(TransitionType::None));
    EXPECT_EQ(L"Always", EnumToName(fvt::AutoHideCursorType::Always));
    EXPECT_EQ(L"Command", EnumToName(fvt::PushActionType::Command));
    EXPECT_EQ(L"CUSTOM", EnumToName(RateType::CUSTOM));
    EXPECT_EQ(L"L", EnumToName(Edge::L));
    EXPECT_EQ(L"ColorBalance", FormatFlags<FilterFlags>(FilterFlags::ColorBalance));
    EXPECT_EQ(L"QueryEditVisibleFiles", FormatFlags<fvt::EditFlags>(fvt::EditFlags::QueryEditVisibleFiles));
    EXPECT_EQ(L"ForceInside", FormatFlags<fvt::LoupeFlags>(fvt::LoupeFlags::ForceInside));
    EXPECT_EQ(L"Cyclic", FormatFlags<WipeFlags>(WipeFlags::Cyclic));
    EXPECT_EQ(L"LoopOnMovie", FormatFlags<fvt::AutoScrollFlags>(fvt::AutoScrollFlags::LoopOnMovie));
}
