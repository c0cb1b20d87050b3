/*
 * Tests the way from a raw command line to its parsed fields: splitting the text into arguments,
 * matching a switch with an optional value, and a whole parse into a path and a flag. Tables pair
 * inputs with expected results, and a trace names the row that fails. Syntax errors arrive as
 * exceptions and are checked by their id and, for whole parses, by their full text.
 */
#include "app/CommandLine.h"
#include "app/CommandLineParser.h"
#include "resources/strings/app.h"

#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::wstring>;

// Splits at spaces and tabs. The two quote characters are not equal: a double quote also opens a
// group in the middle of an argument, while an apostrophe does so only at its start.
Args SplitCommandLine(const std::wstring& text)
{
    Args args;
    SplitQuotedText(text, L" \t", L"\"", L"'", args);
    return args;
}

struct SplitCase
{
    const wchar_t* text;
    Args args;
};

}  // namespace

TEST(CommandLine, SplitsAtSeparatorsWithQuotesGrouping)
{
    // Quotes group and are dropped, so x"y z"w becomes the single argument xy zw. A backslash does
    // not escape a quote, unlike in CommandLineToArgvW: a quoted folder may end in a backslash and
    // keeps it. Empty quotes give no argument, and an unclosed quote runs to the end of the text.
    const SplitCase cases[] = {
        {L"a \"b c\" d", {L"a", L"b c", L"d"}},
        {L"x\"y z\"w", {L"xy zw"}},
        {L"'a b'", {L"a b"}},
        {L"'say \"hi\"' \"it's\"", {L"say \"hi\"", L"it's"}},
        {L"\"C:\\My Pictures\\\" next", {L"C:\\My Pictures\\", L"next"}},
        {L"a  \t\tb", {L"a", L"b"}},
        {L"a \"\" b ''", {L"a", L"b"}},
        {L"a \"b c", {L"a", L"b c"}},
        {L"", {}},
        // An apostrophe inside an unquoted argument is an ordinary character.
        {L"prog.exe C:\\Bob's\\x.jpg /ShowStartTime", {L"prog.exe", L"C:\\Bob's\\x.jpg", L"/ShowStartTime"}},
        {L"Bob's x' y", {L"Bob's", L"x'", L"y"}},
        {L"a\"'\"b", {L"a'b"}},
    };
    for (const SplitCase& c : cases) {
        // The rows hold ASCII only, so narrowing them character by character keeps the trace
        // readable.
        SCOPED_TRACE(testing::Message() << "text: " << std::string(c.text, c.text + wcslen(c.text)));
        EXPECT_EQ(SplitCommandLine(c.text), c.args);
    }
}

TEST(CommandLine, MatchOptionTakesTheSwitchAloneOrWithAValue)
{
    const std::vector<std::wstring> options = {L"/Alpha", L"/Beta"};
    std::wstring option;
    std::wstring value;
    EXPECT_TRUE(CCommandLineParserUtil::MatchOption(L"/Beta", options, false, option, value));
    EXPECT_EQ(option, L"/Beta");
    // The first colon ends the switch and the rest is the value, so a value may contain colons
    // itself.
    EXPECT_TRUE(CCommandLineParserUtil::MatchOption(L"/Alpha:1:2", options, false, option, value));
    EXPECT_EQ(option, L"/Alpha");
    EXPECT_EQ(value, L"1:2");
    // Matching is case-sensitive and needs the whole switch. A mismatch returns false, while the
    // full switch followed by something other than a colon throws.
    EXPECT_FALSE(CCommandLineParserUtil::MatchOption(L"/alpha", options, false, option, value));
    EXPECT_FALSE(CCommandLineParserUtil::MatchOption(L"/Alph", options, false, option, value));
    EXPECT_EQ(fvt_test::ThrownId([&] { CCommandLineParserUtil::MatchOption(L"/AlphaX", options, false, option, value); }),
              IDS_COMMAND_LINE_OPTION_NEEDS_COLON);
    // With true as the third argument a value is required, so the bare switch throws here although
    // the same text matched above.
    EXPECT_EQ(fvt_test::ThrownId([&] { CCommandLineParserUtil::MatchSingleOption(L"/Beta", L"/Beta", true, value); }),
              IDS_COMMAND_LINE_OPTION_NEEDS_COLON);
    EXPECT_TRUE(CCommandLineParserUtil::MatchSingleOption(L"/Beta:v", L"/Beta", true, value));
    EXPECT_EQ(value, L"v");
}

TEST(CommandLine, ParserTakesOnePathAndTheSwitch)
{
    struct ParseCase
    {
        const wchar_t* line;
        const wchar_t* path;
        bool showStartTime;
    };
    // The program's name is not taken for a path. A value after the switch is accepted without
    // effect, and so is repeating the switch. A switch in the wrong case ends up as the path, and
    // an empty quoted argument does not use up the one path allowed.
    const ParseCase cases[] = {
        {L"Fotiva64.exe", L"", false},
        {L"\"C:\\Program Files\\Fotiva64.exe\" \"C:\\My Pictures\"", L"C:\\My Pictures", false},
        {L"Fotiva64.exe /ShowStartTime", L"", true},
        {L"Fotiva64.exe /ShowStartTime:x C:\\a", L"C:\\a", true},
        {L"Fotiva64.exe C:\\a /ShowStartTime /ShowStartTime", L"C:\\a", true},
        {L"Fotiva64.exe /showstarttime", L"/showstarttime", false},
        {L"Fotiva64.exe \"\" C:\\a", L"C:\\a", false},
        {L"Fotiva64.exe C:\\Bob's\\x.jpg", L"C:\\Bob's\\x.jpg", false},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        fvt::CCommandLineParser parser;
        parser.Parse(c.line);
        EXPECT_EQ(parser.m_commandLine, c.line);
        EXPECT_EQ(parser.m_path, c.path);
        EXPECT_EQ(parser.m_showStartTime, c.showStartTime);
    }
}

// A switch followed by a letter, and a second path, which lists every
// argument on a line of its own.
TEST(CommandLine, SyntaxErrorsCarryTheirTexts)
{
    const struct
    {
        // The count in the second text leaves out the program's name: two paths, so 2.
        const wchar_t* line;
        UINT id;
        const wchar_t* text;
    } cases[] = {
        {L"Fotiva64.exe /ShowStartTimeX", IDS_COMMAND_LINE_OPTION_NEEDS_COLON,
         L"The command-line option /ShowStartTime must be followed by ':'\n\n/ShowStartTimeX"},
        {L"Fotiva64.exe C:\\a \"C:\\b c\"", IDS_TOO_MANY_COMMAND_LINE_ARGUMENTS,
         L"Too many command-line arguments: 2\n\nC:\\a\r\nC:\\b c\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        fvt::CCommandLineParser parser;
        // Caught by hand because the text is compared as well as the id.
        try {
            parser.Parse(c.line);
            ADD_FAILURE() << "nothing thrown";
        } catch (const my::CException& e) {
            EXPECT_EQ(e.m_id, c.id);
            EXPECT_EQ(e.m_text, c.text);
        }
    }
}

TEST(CommandLine, ProcessCommandLineIsParsed)
{
    fvt::CCommandLineParser parser;
    try {
        parser.ParseProcessCommandLine();
    } catch (const my::CException&) {
        // The test's own options may count as more than one path.
    }
    // This must hold even when the parse threw, so the parser has to store the line before it
    // rejects an argument.
    EXPECT_EQ(parser.m_commandLine, ::GetCommandLineW());
}
