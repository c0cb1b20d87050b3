/*
 * Covers the text helpers: splitting and joining, conversion between code pages and UTF-16, two
 * kinds of comparison, and font face names. The conversions are run into strings that already hold
 * text, to show that the old content goes on success and on failure alike. Splitting is the
 * opposite, for it adds to the pieces already in the output.
 */
#include "foundation/Strings.h"
#include "resources/strings/foundation.h"

#include "foundation/ErrorGuard.h"

#include <gtest/gtest.h>

#include <list>

namespace {

using Pieces = std::vector<std::wstring>;

TEST(SplitString, EveryDelimiterStartsAPiece)
{
    const struct
    {
        const wchar_t* text;
        // Each character is a delimiter by itself, not part of a longer separator: "1.2,3" splits
        // at both. N delimiters give N + 1 pieces, empty ones included, but an empty text gives
        // none.
        const wchar_t* delimiters;
        Pieces pieces;
    } cases[] = {
        {L"", L"|", {}},
        {L"|", L"|", {L"", L""}},
        {L"a||b", L"|", {L"a", L"", L"b"}},
        {L"1.2,3", L".,", {L"1", L"2", L"3"}},
        {L"a|b｜c", L"|｜", {L"a", L"b", L"c"}},
        {L"end.", L".", {L"end", L""}},
        {L"whole", L"|", {L"whole"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Pieces out{L"kept"};
        SplitString(out, c.text, c.delimiters);
        Pieces expected{L"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(expected, out);
    }
}

TEST(ToWide, ConvertsFromTheCodePage)
{
    std::wstring text = L"old";
    ToWide(CP_UTF8, "", 0, text);
    EXPECT_TRUE(text.empty());

    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // last escape. The length counts bytes: three for the first character and one for the letter.
    ToWide(CP_UTF8, "\xE6\x97\xA5" "a", 4, text);
    EXPECT_EQ(L"日a", text);
    ToWide(932, "\x93\xFA", 2, text);
    EXPECT_EQ(L"日", text);
    // Invalid sequences are replaced, not refused.
    ToWide(CP_UTF8, "a\xFF", 2, text);
    // The letter plus one replacement character.
    EXPECT_EQ(2u, text.size());
}

TEST(ToWide, UnknownCodePageThrows53662)
{
    std::wstring text = L"old";
    CSimpleErr err;
    InvokeCapturingError(err, [&] { ToWide(12345, "a", 1, text); });
    EXPECT_EQ(IDS_FAILED_CONVERT_STRING_UNICODE, err.m_id);
    EXPECT_EQ(L"Failed to convert the text to Unicode\n\nCode page: 12345", err.m_text);
    // The old text is gone even though the conversion threw, so a caller cannot take it for the
    // result.
    EXPECT_TRUE(text.empty());
}

TEST(ToMultiByte, ConvertsToTheCodePageOrThrows53661)
{
    std::string bytes;
    // The length counts UTF-16 units here, 2 in and 4 bytes out.
    ToMultiByte(CP_UTF8, 0, L"日a", 2, bytes);
    EXPECT_EQ("\xE6\x97\xA5" "a", bytes);
    ToMultiByte(932, 0, L"日", 1, bytes);
    EXPECT_EQ("\x93\xFA", bytes);

    CSimpleErr err;
    InvokeCapturingError(err, [&] { ToMultiByte(12345, 0, L"a", 1, bytes); });
    EXPECT_EQ(IDS_FAILED_CONVERT_STRING_CODE, err.m_id);
    EXPECT_EQ(L"Failed to convert the text\n\nCode page: 12345", err.m_text);
    EXPECT_TRUE(bytes.empty());
}

TEST(JoinCapped, SeparatesTheTextsAndCutsAfterTheLimit)
{
    const std::vector<std::wstring> none;
    const std::vector<std::wstring> two = {L"a", L"b"};
    const std::list<std::wstring> four = {L"a", L"b", L"c", L"d"};
    EXPECT_EQ(L"", JoinCapped(none, L"\n", 3));
    EXPECT_EQ(L"a\r\nb", JoinCapped(two, L"\r\n", 2));
    // The limit counts texts, not characters. The mark for the cut follows a separator of its own,
    // and exactly as many texts as the limit, as in the line above, get no mark.
    EXPECT_EQ(L"a\nb\nc\n...", JoinCapped(four, L"\n", 3));
    EXPECT_EQ(L"...", JoinCapped(four, L"\n", 0));
}

TEST(CompareLogical, OrdersDigitRunsByValueAndLettersWithoutCase)
{
    // By value 2 comes before 10, although the character 1 sorts before 2.
    EXPECT_TRUE(CompareLogical(L"img2", L"img10"));
    EXPECT_FALSE(CompareLogical(L"img10", L"img2"));
    EXPECT_TRUE(CompareLogical(L"apple", L"Banana"));
    // Equal texts must give false, as a sort requires of its ordering.
    EXPECT_FALSE(CompareLogical(L"same", L"same"));
}

TEST(EqualsNoCase, FoldsOnlyAsciiLetters)
{
    EXPECT_TRUE(EqualsNoCase(L"C:\\Data", L"c:\\dATA", 7));
    // The capital and small forms of an accented letter stay different, as do the full-width ones
    // below.
    EXPECT_FALSE(EqualsNoCase(L"\u00C9", L"\u00E9", 1));
    EXPECT_FALSE(EqualsNoCase(L"Ａ", L"ａ", 1));
}

TEST(FontFaceNames, ComeFromTheLogicalFontAndLoseTheVerticalMark)
{
    ENUMLOGFONTEXW font{};
    wcscpy_s(font.elfLogFont.lfFaceName, L"@MS Gothic");
    EXPECT_EQ(L"@MS Gothic", GetFontFaceName(font));
    EXPECT_EQ(L"MS Gothic", StripVerticalFontPrefix(GetFontFaceName(font)));
    EXPECT_EQ(L"Arial", StripVerticalFontPrefix(L"Arial"));
    EXPECT_EQ(L"", StripVerticalFontPrefix(L""));
    // Only one mark is removed.
    EXPECT_EQ(L"@", StripVerticalFontPrefix(L"@@"));
}

}  // namespace
