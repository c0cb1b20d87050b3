#pragma once

#include "commands/ProgramCommand.h"

namespace fvt {

// Selects every shown image in list order; 40027 when there is none or all
// are selected already.
class CCommandSelectAll : public CCommand
{
public:
    using CCommand::CCommand;

    void ExecImpl(bool doIt) override;
};

// Clears the selection; 40028 when nothing is selected.
class CCommandDeselectAll : public CCommand
{
public:
    using CCommand::CCommand;

    void ExecImpl(bool doIt) override;
};

}  // namespace fvt
