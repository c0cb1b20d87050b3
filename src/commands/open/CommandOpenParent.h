#pragma once

#include "commands/open/CommandOpen.h"

#include <memory>

namespace fvt {

// kOpenParentSlot, ID_OPEN_PARENT: opens the parent of the folder selected in
// the side panel's current tree, with that folder focused. Nothing on a tab
// without a tree.
class CCommandOpenParent : public CCommandOpen
{
public:
    using CCommandOpen::CCommandOpen;

    // IDS_FOLDER_VIEW_NO_SELECTION without a selection, IDS_NO_PARENT when the
    // selection has no parent.
    void ExecImpl(bool doIt) override;
};

std::shared_ptr<::CCommand> MakeCommandOpenParent(::CMsg* msg);

}  // namespace fvt
