#pragma once

#include "commands/table/ProgramCommand.h"

namespace fvt {

// Lists the shown location again in the background, without the loading
// dialog; a protected archive asks for its password again.
class CCommandReload : public CCommand
{
public:
    using CCommand::CCommand;

    // IDS_NO_LAYOUT when nothing is shown.
    void ExecImpl(bool doIt) override;
};

// Switches whether next and previous skip empty folders; they read the
// setting at their next run.
class CCommandSkipEmptyFolder : public CCommand
{
public:
    using CCommand::CCommand;

    void ExecImpl(bool doIt) override;
};

}  // namespace fvt
