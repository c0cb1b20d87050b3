#pragma once

#include "commands/open/CommandOpen.h"
#include "commands/table/ProgramCommand.h"

namespace WTL {
class CUpdateUIBase;
}

namespace fvt {

// Shows the shown location in another order. Orders by name, time, file
// size or at random, and any order once every image's size is known, sort
// in place; the others re-open the document's own targets through the
// loading dialog, which reads the missing sizes first. Choosing the order
// already shown reverses it; choosing Random again reshuffles.
class CCommandSort : public CCommandOpen, public CMainViewCommandImpl
{
public:
    CCommandSort(::CMsg* msg, int sortType);

    // The command of a sort id (ID_SORT_FNAME to ID_SORT_RANDOM) for one
    // message.
    static std::shared_ptr<::CCommand> Create(::CMsg* msg, UINT id);
    // The radio mark on the id of the shown order, else of the InitialPath
    // "SortType".
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    // Never refuses a probe; IDS_NO_LAYOUT when nothing is shown.
    void ExecImpl(bool doIt) override;

private:
    int m_sortType;
};

}  // namespace fvt
