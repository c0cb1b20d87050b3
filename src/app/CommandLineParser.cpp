#include "app/CommandLineParser.h"

#include "foundation/Exception.h"

namespace fvt {

namespace {

constexpr UINT kErrTooManyArguments = 53816;
constexpr wchar_t kShowStartTime[] = L"/ShowStartTime";

// The count of arguments after the program's path and each of them on a
// line of its own.
[[noreturn]] void ThrowTooManyArguments(const std::vector<std::wstring>& args)
{
    std::wstring lines;
    for (size_t i = 1; i < args.size(); ++i)
        lines += args[i] + L"\r\n";
    throw my::CException(kErrTooManyArguments, std::to_wstring(args.size() - 1), lines);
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
