/*
 * Advances the scroll of one zoomed image by one tick per run. ExecImpl measures the room left,
 * plans a path when the file item changes, skips steps that cannot move any further, and then
 * waits or pushes a scroll action. The plan, the current step, the pending wait and the fractional
 * pixels carry over between runs. The tick has to be set before a run, because its time drives the
 * waits.
 */
#include "commands/slideshow/CommandAutoScroll.h"

#include "app/Slideshow.h"
#include "commands/slideshow/CommandSlideshow.h"
#include "commands/table/CommandRegistry.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "render/layout/CalcImageRect.h"
#include "render/layout/Layout.h"
#include "resources/strings/commands.h"
#include "resources/strings/view.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "view/ActionPosition.h"

#include <algorithm>
#include <cmath>

namespace fvt {

namespace {

// The directions that move the image towards positive and negative x.
DWORD PositiveX(bool fromRight)
{
    // F and B swap sides with fromRight, while L and R keep theirs.
    return ScrollDir::L | (fromRight ? ScrollDir::F : ScrollDir::B);
}

DWORD NegativeX(bool fromRight)
{
    return ScrollDir::R | (fromRight ? ScrollDir::B : ScrollDir::F);
}

// Negative moves need a low bound below 0 and positive ones a high bound above 0. One free axis is
// enough, so a diagonal step goes on along one axis after the other is used up.
bool CanMove(DWORD step, const CScrollRoom& room, bool fromRight)
{
    return ((step & NegativeX(fromRight)) && room.lowX < 0) || ((step & PositiveX(fromRight)) && room.highX > 0) ||
           ((step & ScrollDir::D) && room.lowY < 0) || ((step & ScrollDir::U) && room.highY > 0);
}

CScrollRoom QueryRoom(const CLayout& layout)
{
    const std::shared_ptr<CCalcImageRect> calc = layout.CreateCalcImageRect();
    if (!calc)
        ThrowInternalError(L"CLayoutParam::CreateCalcImageRect() returns NULL!");
    POINT correction{};
    POINT minimum{};
    POINT maximum{};
    calc->GetScrollRange(correction, minimum, maximum, layout);
    if (minimum.x == 0 && minimum.y == 0 && maximum.x == 0 && maximum.y == 0)
        throw my::CException(IDS_NO_ROOM_TO_SCROLL);
    return {static_cast<double>(minimum.x), static_cast<double>(minimum.y), static_cast<double>(maximum.x),
            static_cast<double>(maximum.y)};
}

// The whole pixels of a rest, bounded by the room on that axis (a path
// whose time left for moving is 0 reaches the end at once).
LONG TakeWhole(double& rest, double low, double high)
{
    // Truncation goes towards zero and the fraction keeps its sign: -2.75 gives -2 and leaves
    // -0.75. Pixels cut off by the clamp are dropped, not carried over. Widening the bounds to
    // include 0 keeps low from exceeding high, which std::clamp requires.
    const double whole = std::trunc(rest);
    rest -= whole;
    return static_cast<LONG>(std::clamp(whole, std::min(low, 0.0), std::max(high, 0.0)));
}

}  // namespace

void CCommandAutoScroll::ExecImpl(bool doIt)
{
    m_moved = false;
    CMainView& view = GetCommandView();
    const CLayoutPtr layout = view.GetLayout();
    if (!layout)
        throw my::CException(IDS_NO_LAYOUT);
    if (layout->m_rate == 0 || layout->m_rateType == ::RateType::FIT)
        throw my::CException(IDS_NO_ROOM_TO_SCROLL);
    const CScrollRoom room = QueryRoom(*layout);
    if (layout->m_cells.size() != 1 || !layout->m_cells.front()->m_target)
        throw my::CException(IDS_NO_LAYOUT);
    const DWORD now = m_tick.m_time;
    const std::shared_ptr<::CFileItem>& item = layout->m_cells.front()->m_target->m_item;
    // The same item keeps its plan and position; another item, or a target emptied by a reset,
    // starts over.
    if (!m_target || item != m_target)
        Plan(item, room, now);
    // A pending wait must not be replaced by a fresh one on the next tick, so finished steps are
    // looked for only without one.
    if (!m_wait)
        SkipFinished(room, layout->m_fromRight, now);
    if (!doIt)
        return;
    if (m_wait && !m_wait->IsDue(now))
        return;
    m_wait.reset();
    // Reached when the end pause has run out: SkipFinished sets that pause with m_step already
    // past the last step.
    if (m_step >= m_steps.size())
        throw my::CException(IDS_SCROLL_AT_END);
    Move(view, room, layout->m_fromRight);
}

void CCommandAutoScroll::Plan(const std::shared_ptr<::CFileItem>& item, const CScrollRoom& room, DWORD now)
{
    const CPlaySetting& play = GetCommandSlideshow().GetPlay();
    m_restX = m_restY = 0;
    m_step = 0;
    CScrollSteps filtered;
    FilterScrollDirs(play.GetAutoScrollDirs(), filtered, room);
    // A step that lost every direction would only add a wait.
    m_steps.clear();
    std::copy_if(filtered.begin(), filtered.end(), std::back_inserter(m_steps), [](DWORD step) { return step != 0; });
    m_loopSteps.clear();
    BuildScrollSteps(m_steps, m_loopSteps);
    m_speed = CalcAutoScrollStep(play, GetCurrentSetting().Motion.RefreshRate, m_steps, room);
    m_wait.reset();
    // An empty plan gets no wait, so SkipFinished ends the same run with IDS_SCROLL_AT_END.
    if (!m_steps.empty()) {
        m_wait = std::make_shared<CIdle>(m_speed.startPause);
        m_wait->SetLast(now);
    }
    // Set last, so that a plan interrupted by an exception is made again on the next run for this
    // item.
    m_target = item;
}

void CCommandAutoScroll::SkipFinished(const CScrollRoom& room, bool fromRight, DWORD now)
{
    const size_t first = m_step;
    while (m_step < m_steps.size() && !CanMove(m_steps[m_step], room, fromRight))
        ++m_step;
    if (m_step == first) {
        if (m_step >= m_steps.size())
            throw my::CException(IDS_SCROLL_AT_END);
        return;
    }
    const bool atEnd = m_step >= m_steps.size();
    const CPlaySetting& play = GetCommandSlideshow().GetPlay();
    // An animation still playing its loops keeps the image travelling.
    if (atEnd && (play.AutoScrollFlags & AutoScrollFlags::LoopOnMovie) && (m_tick.m_status & TickStatus::NotLoaded) &&
        !m_loopSteps.empty())
        m_steps.insert(m_steps.end(), m_loopSteps.begin(), m_loopSteps.end());
    // m_step is compared again because the loop may have grown the path: with 2 steps done and 3
    // appended, step 2 is the first loop step and gets the turn pause, not the end pause.
    m_wait = std::make_shared<CIdle>(m_step >= m_steps.size() ? m_speed.endPause : m_speed.turnPause);
    m_wait->SetLast(now);
}

void CCommandAutoScroll::Move(CMainView& view, const CScrollRoom& room, bool fromRight)
{
    const DWORD step = m_steps[m_step];
    const bool horizontal = (step & ScrollDir::Horizontal) != 0;
    double dx = 0;
    double dy = 0;
    if (horizontal) {
        const double sign = (step & PositiveX(fromRight)) ? 1 : -1;
        const bool diagonal = (step & ScrollDir::Vertical) != 0;
        dx = sign * (diagonal ? m_speed.speedX : m_speed.speed);
        if (diagonal)
            dy = (step & ScrollDir::U) ? m_speed.speedY : -m_speed.speedY;
    } else if (step & ScrollDir::U) {
        dy = m_speed.speed;
    } else if (step & ScrollDir::D) {
        dy = -m_speed.speed;
    }
    // Fractions add up over the ticks: at a speed of 0.4 the first two ticks move nothing, the
    // third reaches 1.2, moves 1 pixel and keeps 0.2.
    m_restX += dx;
    m_restY += dy;
    const LONG ix = TakeWhole(m_restX, room.lowX, room.highX);
    const LONG iy = TakeWhole(m_restY, room.lowY, room.highY);
    if (ix == 0 && iy == 0)
        return;
    m_moved = true;
    view.PushAction(CActionAutoScroll::Create({ix, iy}, 0), true);
}

UINT CCommandAutoScroll::ExecAutoScrollSilent()
{
    ExecSilent();
    return GetErr().m_id;
}

void CCommandAutoScroll::ResetAutoScroll()
{
    // The empty target is what makes the next run plan again; Plan itself resets the step and the
    // rests.
    m_target.reset();
    // A wait of the old plan must not hold a new one.
    m_wait.reset();
}

void CCommandAutoScroll::RestartAutoScrollWait(DWORD now)
{
    if (m_wait)
        m_wait->SetLast(now);
}

std::shared_ptr<::CCommand> MakeCommandAutoScroll(::CMsg* msg)
{
    auto command = std::make_shared<CCommandAutoScroll>(msg);
    command->ResetAutoScroll();
    return command;
}

void RegisterCommandAutoScroll(CCommandRegistry& registry)
{
    registry.Slot(kAutoScrollSlot, 0, &MakeCommandAutoScroll);
}

}  // namespace fvt
