#pragma once

#include "commands/open/CommandOpen.h"

#include <windows.h>
#include <commctrl.h>

namespace fvt {

// Built by a folder tree for one chosen item: its folder opens as the
// location of that tree's tab. The tree decides whether the history
// records it. Runs through the plain command entry.
class CCommandFolderViewOpen : public CCommandOpen
{
public:
    CCommandFolderViewOpen(::CMsg* msg, CFolderView& view, HTREEITEM item);

    // No item opens nothing.
    void ExecImpl(bool doIt) override;

    CFolderView& m_view;
    HTREEITEM m_item;
};

}  // namespace fvt
