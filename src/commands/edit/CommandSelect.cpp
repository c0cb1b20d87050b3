#include "commands/edit/CommandSelect.h"

#include "document/TargetList.h"
#include "resources/strings/commands.h"
#include "view/MainView.h"

namespace fvt {

namespace {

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

}  // namespace fvt
