/*
 * Cuts a command line into arguments and recognises switches among them. Parse keeps the raw line,
 * splits it and gives the pieces to the subclass's OnArgument, which can call the static match
 * methods on each piece. What OnArgument throws passes through Parse to its caller.
 */
#include "app/CommandLine.h"

#include "foundation/Exception.h"
#include "resources/strings/app.h"

#include <windows.h>

namespace {

bool IsOneOf(const std::wstring& set, wchar_t c)
{
    return set.find(c) != std::wstring::npos;
}

}  // namespace

void SplitQuotedText(const std::wstring& text, const std::wstring& separators, const std::wstring& quotes,
                     const std::wstring& startQuotes, std::vector<std::wstring>& out)
{
    std::wstring current;
    wchar_t open = 0;
    // True while the next character would be the first of an argument.
    bool atStart = true;
    for (const wchar_t c : text) {
        if (open) {
            // Closing a quote does not end the argument: "C:\a b"\c becomes the single piece C:\a
            // b\c.
            if (c == open)
                open = 0;
            else
                current += c;
            continue;
        }
        if (IsOneOf(separators, c)) {
            if (!current.empty())
                out.push_back(current);
            current.clear();
            atStart = true;
            continue;
        }
        if (IsOneOf(quotes, c) || (atStart && IsOneOf(startQuotes, c)))
            open = c;
        else
            current += c;
        atStart = false;
    }
    if (!current.empty())
        out.push_back(current);
}

bool CCommandLineParserUtil::MatchOption(const std::wstring& arg, const std::vector<std::wstring>& options,
                                         bool valueRequired, std::wstring& option, std::wstring& value)
{
    for (const std::wstring& candidate : options) {
        // The first option that is a prefix of arg decides, so a longer option must be listed
        // before its own prefix: with /A ahead of /AB, the argument /AB throws.
        if (arg.compare(0, candidate.size(), candidate) != 0)
            continue;
        option = candidate;
        if (arg.size() == candidate.size()) {
            if (valueRequired)
                throw my::CException(IDS_COMMAND_LINE_OPTION_NEEDS_COLON, candidate, arg);
            // There is no colon part here, so value keeps whatever the caller had in it.
            return true;
        }
        if (arg[candidate.size()] != L':')
            throw my::CException(IDS_COMMAND_LINE_OPTION_NEEDS_COLON, candidate, arg);
        // For /Name:value the option has 5 characters, so the colon is at index 5 and the value
        // starts at 6.
        value = arg.substr(candidate.size() + 1);
        return true;
    }
    return false;
}

bool CCommandLineParserUtil::MatchSingleOption(const std::wstring& arg, const std::wstring& option,
                                               bool valueRequired, std::wstring& value)
{
    std::wstring matched;
    return MatchOption(arg, {option}, valueRequired, matched, value);
}

void CSimpleCommandLineParser::Parse(const std::wstring& commandLine)
{
    m_commandLine = commandLine;
    std::vector<std::wstring> args;
    SplitQuotedText(commandLine, L" \t", L"\"", L"'", args);
    OnArgument(args);
}

void CSimpleCommandLineParser::ParseProcessCommandLine()
{
    Parse(::GetCommandLineW());
}
