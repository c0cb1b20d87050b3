#pragma once

#include "atl/AtlUpdateUI.h"

#include <windows.h>

#include <span>

class CSetting;

namespace fvt {

class ICommandRouter;

// The frame's UI map: 192 command ids in menu order; those the play panel
// shows as buttons are also child-window entries.
std::span<const WTL::CUpdateUIEntry> GetMainFrameUIMap();

// One idle pass over the frame's UI states: each mapped command enabled by
// its slot's probe (no router, or an empty slot, disables), the numbered
// ranges set by their command classes, the check marks taken from the
// settings and the full-screen state; then the pending states reach the
// child-window containers.
void RunIdleUpdate(WTL::CUpdateUIBase& ui, ICommandRouter* router, const CSetting& setting, bool fullScreen);

}  // namespace fvt
