#pragma once

#include "app/CommandLine.h"

namespace fvt {

// The program's command line: at most one location to open first and the
// switch "/ShowStartTime". Parsed once by the start-up command, read later
// by the first open and the frame.
class CCommandLineParser : public CSimpleCommandLineParser
{
public:
    std::wstring m_path;
    bool m_showStartTime = false;

protected:
    // Throws IDS_COMMAND_LINE_OPTION_NEEDS_COLON for a switch followed by
    // anything but ':', IDS_TOO_MANY_COMMAND_LINE_ARGUMENTS for a second path.
    void OnArgument(std::vector<std::wstring>& args) override;
};

// The one parser of the run.
CCommandLineParser& GetCommandLineParser();

}  // namespace fvt
