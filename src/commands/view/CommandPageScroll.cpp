/*
 * Moves through the main view by page, by target, by line, or straight to a chosen first target.
 * Each command turns its direction and the current layout into an action and passes it on together
 * with doIt, so the probe and the real run judge the same action. Direction travels as the sign of
 * a delta, and only the line scroll has to translate left and right into reading order first. Row
 * counts come from the layout at the time of the call, not from when the command was built.
 */
#include "commands/view/CommandPageScroll.h"

#include "app/KeyDispatch.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/SlotFactory.h"
#include "commands/view/ViewCommandSupport.h"
#include "foundation/Exception.h"
#include "render/layout/Layout.h"
#include "resources/CommandIds.h"
#include "resources/strings/view.h"
#include "view/ActionPosition.h"
#include "view/ActionScroll.h"

namespace fvt {

namespace {

// Only the sign carries the direction here: positive goes back, negative goes on.
constexpr int kBackward = 120;
constexpr int kForward = -120;

}  // namespace

void CCommandPage::ExecImpl(bool doIt)
{
    CMainView& view = GetCommandView();
    const CLayout& layout = RequireViewLayout(view);
    // Derived from the same flags that go to the action, so that the sign and the Backward bit
    // cannot disagree.
    const int delta = (m_flags & ActionFlags::Backward) ? kBackward : kForward;
    DryRunAndPush(view, CActionPage::Create(delta, layout.m_rows, m_flags), doIt);
}

void CCommandFrame::ExecImpl(bool doIt)
{
    CMainView& view = GetCommandView();
    const CLayout& layout = RequireViewLayout(view);
    DryRunAndPush(view, CActionFrame::Create(m_step == FrameStep::Up ? kBackward : kForward, layout.m_rows, 0), doIt);
}

void CCommandScroll::ExecImpl(bool doIt)
{
    CMainView& view = GetCommandView();
    const CLayout& layout = RequireViewLayout(view);
    const bool horizontal = m_dir == LineScroll::Right || m_dir == LineScroll::Left;
    // Left is backward when reading from left to right, right otherwise.
    const bool backward = horizontal ? (m_dir == LineScroll::Left) != layout.m_fromRight : m_dir == LineScroll::Up;
    const int delta = backward ? kBackward : kForward;
    CActionPtr action;
    // Above 0 the layout is zoomed and the action needs the axis as a flag. In the grid left and
    // right are already reduced to the sign of delta, and the row count goes along instead.
    if (layout.m_rate > 0) {
        DWORD flags = horizontal ? static_cast<DWORD>(ActionFlags::Horizontal) : 0u;
        if (IsAutoRepeatKeyDown())
            flags |= ActionFlags::StopAtEdge;
        action = CActionScrollPos::Create(delta, flags);
    } else {
        action = CActionScroll::Create(delta, layout.m_rows, ActionFlags::AnchorLeadingEdge);
    }
    DryRunAndPush(view, action, doIt);
}

// Keeps the chosen cell's place on the page and shifts the page under it. With 10 targets, first 4
// and cell 12, the result is 4 - (12 - 10 + 1) = 1, which puts target 9 in that cell. With first
// -3 and cell -2 it is -1, which puts target 0 there, so a negative result is valid. The two
// empty-cell cases shift by at least one; only a click on the target that is first already throws.
int GetAsFirstIndex(int cell, int first, int count)
{
    int newFirst = cell;
    if (cell >= count)
        newFirst = first - (cell - count + 1);
    else if (cell < 0)
        newFirst = first - cell;
    if (newFirst == first)
        throw my::CException(IDS_ACTION_NO_EFFECT);
    return newFirst;
}

void CCommandAsFirst::ExecImpl(bool doIt)
{
    CMainView& view = GetCommandView();
    int index = 0;
    if (const std::shared_ptr<POINT>& point = view.GetCommandPoint()) {
        const CLayout& layout = RequireViewLayout(view);
        CCellPos pos;
        if (!layout.GetCellPos(*point, pos))
            throw my::CException(IDS_ACTION_NO_EFFECT);
        const int cell = layout.IndexFromCell(layout.m_first, pos.column, pos.row);
        index = GetAsFirstIndex(cell, layout.m_first, static_cast<int>(view.GetShownTargets().size()));
    } else {
        // The call takes the strategy by reference, hence the local variable; what it holds
        // afterwards is not needed here.
        DWORD flags = kViewTargetStrategy;
        index = view.ResolveCommandTarget(flags);
    }
    RunViewAction(CActionScrollTo::Create(index, ActionFlags::AnchorLeadingEdge), doIt);
}

void RegisterCommandPageScroll(CCommandRegistry& registry)
{
    registry.Slot(kPrevPageSlot, 0, &MakeSlotCommand<CCommandPage, ActionFlags::AnchorLeadingEdge | ActionFlags::Backward>);
    registry.Slot(kNextPageSlot, 0, &MakeSlotCommand<CCommandPage, ActionFlags::AnchorLeadingEdge>);
    registry.Slot(kPageUpSlot, ID_PAGE_UP, &MakeSlotCommand<CCommandPage, ActionFlags::Backward>);
    registry.Slot(kPageDownSlot, ID_PAGE_DOWN, &MakeSlotCommand<CCommandPage, DWORD{0}>);
    registry.Slot(kScrollUpSlot, ID_SCROLL_UP, &MakeSlotCommand<CCommandScroll, LineScroll::Up>);
    registry.Slot(kScrollDownSlot, ID_SCROLL_DOWN, &MakeSlotCommand<CCommandScroll, LineScroll::Down>);
    registry.Slot(kScrollLeftSlot, ID_SCROLL_LEFT, &MakeSlotCommand<CCommandScroll, LineScroll::Left>);
    registry.Slot(kScrollRightSlot, ID_SCROLL_RIGHT, &MakeSlotCommand<CCommandScroll, LineScroll::Right>);
    registry.Slot(kFrameUpSlot, ID_FRAME_UP, &MakeSlotCommand<CCommandFrame, FrameStep::Up>);
    registry.Slot(kFrameDownSlot, ID_FRAME_DOWN, &MakeSlotCommand<CCommandFrame, FrameStep::Down>);
    registry.Slot(kAsFirstSlot, ID_AS_FIRST, &MakeSlotCommand<CCommandAsFirst>);
}

}  // namespace fvt
