#include "app/CommandLineParser.h"

#include "foundation/Exception.h"
#include "resources/strings/app.h"

namespace fvt {

namespace {

constexpr wchar_t kShowStartTime[] = L"/ShowStartTime";

// The count of arguments after the program's path and each of them on a
// line of its own.
[[noreturn]] void ThrowTooManyArguments(const std::vector<std::wstring>& args)
{
    std::wstring lines;
    for (size_t i = 1; i < args.size(); ++i)
        lines += args[i] + L"\r\n";
    throw my::CException(IDS_TOO_MANY_COMMAND_LINE_ARGUMENTS, std::to_wstring(args.size() - 1), lines);
}

}  // namespace

void CCommandLineParser::OnArgument(std::vector<std::wstring>& args)
{
    for (size_t i = 1; i < args.size(); ++i) {
        std::wstring value;
        if (MatchSingleOption(args[i], kShowStartTime, false, value)) {
            m_showStartTime = true;
            continue;
        }
        if (!m_path.empty())
            ThrowTooManyArguments(args);
        m_path = args[i];
    }
}

}  // namespace fvt
