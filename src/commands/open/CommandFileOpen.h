#pragma once

#include "commands/open/CommandOpen.h"

#include <memory>

namespace fvt {

// ID_FILE_OPEN "&Open...": picks a picture in the open-file dialog and
// opens its folder with it focused. Cancelling shows nothing.
class CCommandFileOpen : public CCommandOpen
{
public:
    using CCommandOpen::CCommandOpen;

    // The probe always passes; a failing dialog throws
    // IDS_FAILED_SHOW_COMMON_COMBOBOX.
    void ExecImpl(bool doIt) override;
};

std::shared_ptr<::CCommand> MakeCommandFileOpen(::CMsg* msg);

}  // namespace fvt
