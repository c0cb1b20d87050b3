#pragma once

#include <string>
#include <vector>

// Splits text into arguments at any of separators, dropping empty ones. A
// character of quotes opens a quoted stretch anywhere; one of startQuotes
// only at the start of an argument (elsewhere it is an ordinary character,
// so an apostrophe in an unquoted path stays). A stretch ends at the same
// quote character or at the end of the text; quote characters are dropped,
// and inside a stretch every other character is ordinary. No escapes.
void SplitQuotedText(const std::wstring& text, const std::wstring& separators, const std::wstring& quotes,
                     const std::wstring& startQuotes, std::vector<std::wstring>& out);

// Recognises command-line switches written "/Name" or "/Name:value".
class CCommandLineParserUtil
{
public:
    // True when arg begins with one of options (case matters); option gets
    // that option and value what follows its ':'. Anything else right after
    // the option, or no value where one is required, throws
    // IDS_COMMAND_LINE_OPTION_NEEDS_COLON.
    static bool MatchOption(const std::wstring& arg, const std::vector<std::wstring>& options, bool valueRequired,
                            std::wstring& option, std::wstring& value);
    static bool MatchSingleOption(const std::wstring& arg, const std::wstring& option, bool valueRequired,
                                  std::wstring& value);

protected:
    ~CCommandLineParserUtil() = default;
};

// Splits a command line (space and tab separate; double quotes group
// anywhere, single quotes at the start of an argument) and hands the
// arguments, the program's path first, to OnArgument.
class CSimpleCommandLineParser : public CCommandLineParserUtil
{
public:
    virtual void Parse(const std::wstring& commandLine);
    // Parses the command line of this process.
    void ParseProcessCommandLine();

    std::wstring m_commandLine;

protected:
    ~CSimpleCommandLineParser() = default;
    virtual void OnArgument(std::vector<std::wstring>& args) = 0;
};
