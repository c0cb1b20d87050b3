#pragma once

#include "commands/table/ProgramCommand.h"

#include <memory>

namespace fvt {

// Scrolls the main view so that one target stands in the page's first cell, as
// a layout action the view runs on its next tick. The open commands run one
// directly when the location asked for is already shown; kScrollToFirstSlot is
// the slideshow's start over.
class CCommandScrollTo : public CCommand
{
public:
    CCommandScrollTo(::CMsg* msg, int index, int flags, bool force);

    // IDS_NO_LAYOUT without a layout; the probe dry-runs the action, so it
    // fails exactly when the action would refuse.
    void ExecImpl(bool doIt) override;

    int m_index;
    int m_flags;  // the action's flags
    // Also when the target already stands first.
    bool m_force;
};

// kScrollToFirstSlot: the first target, with a page transition and the image
// shown from its leading edge, forced.
std::shared_ptr<::CCommand> MakeCommandScrollToFirst(::CMsg* msg);

}  // namespace fvt
