/*
 * Selects or deselects all images the view shows. Both commands throw when there is nothing to
 * change, before they look at doIt, so a trial run tells whether the command is available; a real
 * run then changes the selection and asks for a repaint.
 */
#include "commands/CommandSelect.h"

#include "document/TargetList.h"
#include "view/MainView.h"

namespace fvt {

namespace {

constexpr UINT kErrAlreadySelected = 40027;
constexpr UINT kErrAlreadyDeselected = 40028;

// The selection can change without a window, and then there is nothing to invalidate.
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
        throw my::CException(kErrAlreadySelected);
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
        throw my::CException(kErrAlreadyDeselected);
    if (!doIt)
        return;
    ClearTargetSelection(shown);
    Repaint(view);
}

}  // namespace fvt
