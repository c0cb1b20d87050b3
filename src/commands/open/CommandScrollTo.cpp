/*
 * Builds a scroll action from a target index and flags and queues it on the main view. Probe and
 * run share one check, a dry run against the present layout and targets, and only a run pushes the
 * action.
 */
#include "commands/open/CommandScrollTo.h"

#include "commands/table/CommandRegistry.h"
#include "resources/strings/view.h"
#include "view/ActionPosition.h"
#include "view/MainView.h"

namespace fvt {

namespace {

constexpr int kFirstIndex = 0;
constexpr int kTransitionFromEdge = 0x50;

}  // namespace

CCommandScrollTo::CCommandScrollTo(::CMsg* msg, int index, int flags, bool force)
    : CCommand(msg), m_index(index), m_flags(flags), m_force(force)
{
}

void CCommandScrollTo::ExecImpl(bool doIt)
{
    CMainView& view = GetCommandView();
    if (!view.GetLayout())
        throw my::CException(IDS_NO_LAYOUT);
    const auto action = CActionScrollTo::Create(m_index, static_cast<DWORD>(m_flags));
    // Set before the dry run, so that the check judges the action just as it would be pushed.
    action->m_force = m_force;
    action->DryRun(view, view.GetLayout(), view.GetShownTargets());
    if (doIt)
        view.PushAction(action, false);
}

std::shared_ptr<::CCommand> MakeCommandScrollToFirst(::CMsg* msg)
{
    return std::make_shared<CCommandScrollTo>(msg, kFirstIndex, kTransitionFromEdge, true);
}

void RegisterCommandScrollTo(CCommandRegistry& registry)
{
    registry.Slot(kScrollToFirstSlot, 0, &MakeCommandScrollToFirst);
}

}  // namespace fvt
