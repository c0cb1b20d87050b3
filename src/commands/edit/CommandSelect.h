#pragma once

#include "commands/table/ProgramCommand.h"

namespace fvt {

// Selects every shown image in list order; IDS_FILE_ALREADY_SELECTED when
// there is none or all are selected already.
class CCommandSelectAll : public CCommand
{
public:
    using CCommand::CCommand;

    void ExecImpl(bool doIt) override;
};

// Clears the selection; IDS_FILE_ALREADY_DESELECTED when nothing is selected.
class CCommandDeselectAll : public CCommand
{
public:
    using CCommand::CCommand;

    void ExecImpl(bool doIt) override;
};

}  // namespace fvt
