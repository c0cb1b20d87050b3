#pragma once

#include "app/CommandLine.h"

namespace fvt {

// The program's command line: at most one location to open first and the
// switch "/ShowStartTime". The start-up command parses the line the run
// function hands it; the run function then hands the path to the first open
// and the switch to the frame.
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

}  // namespace fvt
