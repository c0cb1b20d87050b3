#pragma once

#include "commands/open/CommandOpen.h"
#include "commands/table/CommandRoles.h"
#include "shell/ItemIDList.h"

#include <memory>
#include <vector>

namespace fvt {

// kOpenDataSlot, ID_OPEN_DROPPED: opens what was dropped on the frame or the
// view. The drop targets hand it the data object and probe it; a drop posts
// ID_OPEN_DROPPED. The first item opens: a location as itself, a file as its
// folder with the file focused.
class CCommandOpenData : public CCommandOpen, public IDropDataCommand
{
public:
    explicit CCommandOpenData(::CMsg* msg);

    // Reads the object's identifier lists; a failure is kept for the probe.
    void SetData(IDataObject* data) override;
    // The probe fails with the reading's error, or IDS_FAILED_GET_PATHS with
    // no item.
    void ExecImpl(bool doIt) override;

    my::CCtrlException m_dataErr{CSimpleErr()};
    std::vector<CItemIDList> m_items;
};

std::shared_ptr<::CCommand> MakeCommandOpenData(::CMsg* msg);

}  // namespace fvt
