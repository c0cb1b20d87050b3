/*
 * Opens the first of the items read from a data object. SetData has to come first: it stores the
 * items or the reading's error, and ExecImpl judges that stored state, as probe or as run, before
 * it builds a record for the base class.
 */
#include "commands/open/CommandOpenData.h"

#include "archive/ArchiverManager.h"
#include "commands/table/CommandRegistry.h"
#include "resources/CommandIds.h"
#include "resources/strings/shell.h"
#include "shell/DroppedIDLists.h"
#include "shell/LocationText.h"

namespace fvt {

CCommandOpenData::CCommandOpenData(::CMsg* msg) : CCommandOpen(msg)
{
}

void CCommandOpenData::SetData(IDataObject* data)
{
    m_items.clear();
    RunCapturing(m_dataErr, [&] { ReadDroppedIDLists(data, m_items, false); });
}

void CCommandOpenData::ExecImpl(bool doIt)
{
    if (m_dataErr.m_id)
        throw m_dataErr;
    // Nothing was read: there is nothing to open.
    if (m_items.empty())
        ThrowErrorHr(IDS_FAILED_GET_PATHS, E_FAIL);
    if (!doIt)
        return;
    // Stands after the probe's exit, so a probe can pass while another open runs; the run then
    // throws before it builds a record.
    ThrowIfOpening();
    const CItemIDList& first = m_items.front();
    const std::wstring path = IDListToLocationText(first);
    const bool openable = CArchiverManager::GetInstance().CreateArchiver(first) != nullptr;
    const CNaviPtr navi = MakeFocusedNavi();
    SetNaviPath(*navi, path, openable);
    SetNavi(navi);
    CCommandOpen::ExecImpl(doIt);
}

std::shared_ptr<::CCommand> MakeCommandOpenData(::CMsg* msg)
{
    return std::make_shared<CCommandOpenData>(msg);
}

void RegisterCommandOpenData(CCommandRegistry& registry)
{
    registry.Slot(kOpenDataSlot, ID_OPEN_DROPPED, &MakeCommandOpenData);
}

}  // namespace fvt
