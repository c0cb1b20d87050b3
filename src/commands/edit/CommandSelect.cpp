/*
 * Selects or deselects all images shown in the main view. Each command first throws if it would
 * change nothing, then returns if doIt is false, and only then changes the selection and repaints.
 */
#include "commands/edit/CommandSelect.h"

#include "commands/table/CommandRegistry.h"
#include "commands/table/SlotFactory.h"
#include "document/TargetList.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"
#include "view/MainView.h"

namespace fvt {

namespace {

// The window test lets the selection change even while the view has no window. FALSE leaves the
// background unerased before the repaint.
void Repaint(CMainView& view)
{
    if (view.IsWindow())
        view.InvalidateRect(nullptr, FALSE);
}

}  // namespace

void CCommandSelectAll::ExecImpl(bool doIt)
{
    CMainView& view = GetCommandView();
    const CTargets& shown = view.GetShownTargets();
    // An empty list is refused with the same message as a fully selected one.
    if (shown.empty() || IsAllTargetsSelected(shown))
        throw my::CException(IDS_FILE_ALREADY_SELECTED);
    if (!doIt)
        return;
    SelectAllTargets(shown);
    Repaint(view);
}

void CCommandDeselectAll::ExecImpl(bool doIt)
{
    CMainView& view = GetCommandView();
    const CTargets& shown = view.GetShownTargets();
    if (!HasTargetSelection(shown))
        throw my::CException(IDS_FILE_ALREADY_DESELECTED);
    if (!doIt)
        return;
    ClearTargetSelection(shown);
    Repaint(view);
}

void RegisterCommandSelect(CCommandRegistry& registry)
{
    registry.Slot(kSelectAllSlot, ID_EDIT_SELECT_ALL, &MakeSlotCommand<CCommandSelectAll>);
    registry.Slot(kDeselectAllSlot, ID_DESELECT_ALL, &MakeSlotCommand<CCommandDeselectAll>);
}

}  // namespace fvt
