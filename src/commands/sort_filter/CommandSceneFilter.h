#pragma once

#include "commands/table/ProgramCommand.h"
#include "settings/FilterSetting.h"

#include <windows.h>

#include <memory>

class CMsg;

namespace WTL {
class CUpdateUIBase;
}

namespace fvt {

// Switches the spotlight over the whole main view (ID_SPOTLIGHT), as the
// colour corrections do: chosen with the right mouse button it stays on and
// opens its parameter dialog.
class CCommandSceneFilter : public CMainViewCommand
{
public:
    explicit CCommandSceneFilter(::CMsg* msg) : CMainViewCommand(msg) {}

    static std::shared_ptr<CCommandSceneFilter> Create(UINT id, ::CMsg* msg);
    // Check mark of ID_SPOTLIGHT from the current Flags.
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    // With doIt false nothing: the item is always enabled.
    void ExecImpl(bool doIt) override;

    void OnSpotlightChanged(const CSpotlightSetting& record);

private:
    int m_kind = FilterFlags::Spotlight;
};

// One entry of the search menu's file types (ID_FILE_FILTER_FIRST + its index
// in the Search section's FileFilters): switches that name filter on or off,
// which hides or shows the matching files in the main view.
class CCommandFileFilter : public CCommand
{
public:
    CCommandFileFilter(::CMsg* msg, int index) : CCommand(msg), m_index(index) {}

    static std::shared_ptr<CCommandFileFilter> Create(UINT id, ::CMsg* msg);

    // With doIt false nothing. IDS_INTERNAL_ERROR when the list no longer has
    // the entry (it changed after the menu was built); nothing changes then.
    void ExecImpl(bool doIt) override;

private:
    int m_index;
};

std::shared_ptr<::CCommand> MakeCommandSceneFilter(::CMsg* msg, UINT id);
std::shared_ptr<::CCommand> MakeCommandFileFilter(::CMsg* msg, UINT id);

}  // namespace fvt
