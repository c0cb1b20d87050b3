/*
 * Carries out two menu switches that change what the main view shows, both working directly on the
 * current settings. The spotlight flips its bits in the shared Flags, and a right click goes on to
 * a parameter dialog whose changes are written into the Filter section as they are made. A file
 * type entry flips the use mark of one name filter, then has the setting manager announce it.
 */
#include "commands/sort_filter/CommandSceneFilter.h"

#include "atl/AtlUpdateUI.h"
#include "commands/sort_filter/FilterDialogSequence.h"
#include "commands/table/CommandRegistry.h"
#include "foundation/ErrorGuard.h"
#include "resources/CommandIds.h"
#include "settings/CurrentSetting.h"
#include "settings/SearchText.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"

namespace fvt {

std::shared_ptr<CCommandSceneFilter> CCommandSceneFilter::Create(UINT id, ::CMsg* msg)
{
    if (id != ID_SPOTLIGHT)
        ThrowInternalError(L"scene filter command id out of range");
    return std::make_shared<CCommandSceneFilter>(msg);
}

void CCommandSceneFilter::UpdateUI(WTL::CUpdateUIBase& ui)
{
    ui.UISetCheck(ID_SPOTLIGHT, (GetFilterSetting().Flags & FilterFlags::Spotlight) != 0);
}

void CCommandSceneFilter::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    // Read before the store below, because a dialog left by anything but OK puts this value back:
    // if the spotlight was off before the right click, cancelling turns it off again.
    const DWORD saved = GetFilterSetting().Flags;
    const bool right = GetCommandOrigin() == MK_RBUTTON;
    StoreFilterFlags(NextToggledFlags(saved, static_cast<DWORD>(m_kind), right));
    if (!right)
        return;
    RunFilterDialog<CSpotlightSetting>(GetDialogRunners().filters.Of<CSpotlightSetting>(), &CFilterSetting::Spotlight,
                                       saved,
                                       [this](const CSpotlightSetting& record) { OnSpotlightChanged(record); });
}

void CCommandSceneFilter::OnSpotlightChanged(const CSpotlightSetting& record)
{
    StoreFilterRecord(&CFilterSetting::Spotlight, record);
}

std::shared_ptr<CCommandFileFilter> CCommandFileFilter::Create(UINT id, ::CMsg* msg)
{
    return std::make_shared<CCommandFileFilter>(msg, static_cast<int>(id) - ID_FILE_FILTER_FIRST);
}

void CCommandFileFilter::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    const CSearchTexts& filters = GetCurrentSetting().Search.FileFilters;
    CSearchTextPtr entry;
    // The test for below zero comes before the cast, which would turn -1 into a huge size. A null
    // entry in the list ends in the same error as an index past the end.
    if (m_index >= 0 && static_cast<size_t>(m_index) < filters.size())
        entry = filters[static_cast<size_t>(m_index)];
    if (!entry)
        ThrowInternalError(L"CCommandFileFilter::ExecImpl\nm_index is out of bounds !");
    entry->SetUse(!entry->GetUse());
    // Without a manager the switched mark stays, but nobody is told.
    if (CSettingManager* manager = CSettingManager::Get())
        manager->FireFileFilterChanged(nullptr);
}

std::shared_ptr<::CCommand> MakeCommandSceneFilter(::CMsg* msg, UINT id)
{
    return CCommandSceneFilter::Create(id, msg);
}

std::shared_ptr<::CCommand> MakeCommandFileFilter(::CMsg* msg, UINT id)
{
    return CCommandFileFilter::Create(id, msg);
}

void RegisterCommandSceneFilter(CCommandRegistry& registry)
{
    registry.Range(ID_SPOTLIGHT, ID_SPOTLIGHT, &MakeCommandSceneFilter, &CCommandSceneFilter::UpdateUI);
    registry.Range(ID_FILE_FILTER_FIRST, ID_FILE_FILTER_LAST, &MakeCommandFileFilter);
}

}  // namespace fvt
