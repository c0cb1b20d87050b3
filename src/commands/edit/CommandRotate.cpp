#include "commands/edit/CommandRotate.h"

#include "archive/FileItem.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/ShownLocation.h"
#include "commands/table/SlotFactory.h"
#include "document/Database.h"
#include "document/Target.h"
#include "resources/CommandIds.h"
#include "resources/strings/document.h"
#include "resources/strings/view.h"
#include "view/MainView.h"

namespace fvt {

namespace {

CDataPtr ReadRecord(const CFileItem& item)
{
    ATL::CComPtr<IStream> stream;
    item.OpenStream(stream, 0, nullptr);
    auto record = std::make_shared<CData>();
    record->ComputeKey(stream);
    return record;
}

// IDS_FILE_SIZE_ZERO with the file's name on a line of its own.
[[noreturn]] void ThrowEmptyFile(const CTarget& target)
{
    my::CException err(IDS_FILE_SIZE_ZERO);
    if (target.m_item)
        err.m_text += L"\n\n" + target.m_item->GetItemName();
    throw err;
}

// The targets to turn again: the selected ones and every other entry of a
// file whose record was stored.
void ReloadAffected(const CTargets& shown, const CDataList& records)
{
    CDatabase& database = GetDatabase();
    for (const CTargetPtr& target : shown) {
        if (!target->m_data || !(target->IsSelected() || ContainsRecord(records, target->m_data)))
            continue;
        if (CDataPtr stored = database.Find(*target->m_data))
            target->m_data = stored;
        else
            target->m_data->m_orientation = 1;
        target->m_imgCache.m_info.reset();
        target->m_imgCache.Clear();
    }
}

// The records of the targets in record order, one per file content; a target
// without one gets it from its file. Every record is checked before anything
// is stored: the read's errors, and IDS_FILE_SIZE_ZERO naming an empty file.
CDataList CollectTargetRecords(const CTargets& targets)
{
    CDataList records;
    for (const CTargetPtr& target : targets) {
        if (!target->m_data) {
            if (!target->m_item)
                ThrowEmptyFile(*target);
            target->m_data = ReadRecord(*target->m_item);
        }
        if (!target->m_data->IsValid())
            ThrowEmptyFile(*target);
        InsertUniqueRecord(records, target->m_data);
    }
    return records;
}

}  // namespace

void CCommandRotate::ExecImpl(bool doIt)
{
    CheckEditAllowed();
    CMainView& view = GetCommandView();
    CTargets targets;
    bool visible = false;
    if (!view.GetSelectedTargets(targets, visible))
        throw my::CException(IDS_NO_SELECTION);
    if (!doIt)
        return;
    if (visible && !view.ConfirmVisibleTargets(IDS_CONFIRM_ROTATE_VISIBLE, targets.size()))
        return;
    const CLoadingPause pause(&view);
    const CDataList records = CollectTargetRecords(targets);
    GetDatabase().Set(records, m_orientation);
    ReloadAffected(view.GetShownTargets(), records);
    view.Recalc();
}

void RegisterCommandRotate(CCommandRegistry& registry)
{
    registry.Slot(kRotate90Slot, ID_ROTATE_90, &MakeSlotCommand<CCommandRotate, ORIENTATION_RIGHT_TOP>);
    registry.Slot(kRotate270Slot, ID_ROTATE_270, &MakeSlotCommand<CCommandRotate, ORIENTATION_LEFT_BOTTOM>);
    registry.Slot(kRotate180Slot, ID_ROTATE_180, &MakeSlotCommand<CCommandRotate, ORIENTATION_BOTTOM_RIGHT>);
}

}  // namespace fvt
