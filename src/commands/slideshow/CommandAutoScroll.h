#pragma once

#include "app/CommandRouter.h"
#include "commands/table/ProgramCommand.h"
#include "foundation/Idle.h"
#include "settings/AutoScrollPlan.h"
#include "settings/ScrollDirs.h"
#include "view/MainView.h"

#include <windows.h>

#include <memory>

class CFileItem;
class CMsg;

namespace fvt {

// Moves a zoomed single image along the play setting's path of directions
// during a slideshow, with a wait before the first step, at every turn and at
// the end. The play panel runs it silently once per tick and reads the id it
// ends with: 0 moving or waiting, IDS_SCROLL_AT_END the path is done, any
// other id this page is not auto-scrolled.
class CCommandAutoScroll : public CCommand, public IAutoScrollStep
{
public:
    explicit CCommandAutoScroll(::CMsg* msg) : CCommand(msg) {}

    void ExecImpl(bool doIt) override;
    void SetAutoScrollTick(const CTickStatus& tick) override { m_tick = tick; }
    UINT ExecAutoScrollSilent() override;
    void RestartAutoScrollWait(DWORD now) override;
    void ResetAutoScroll() override;

    // The tick of the next run.
    CTickStatus m_tick;
    // The file item the plan belongs to; empty = no plan.
    std::shared_ptr<::CFileItem> m_target;
    size_t m_step = 0;
    CScrollSteps m_steps;
    // A return step and the plan, appended to travel the path once more.
    CScrollSteps m_loopSteps;
    CAutoScrollStep m_speed;
    std::shared_ptr<CIdle> m_wait;
    double m_restX = 0;
    double m_restY = 0;
    bool m_moved = false;

private:
    void Plan(const std::shared_ptr<::CFileItem>& item, const CScrollRoom& room, DWORD now);
    void SkipFinished(const CScrollRoom& room, bool fromRight, DWORD now);
    void Move(CMainView& view, const CScrollRoom& room, bool fromRight);
};

std::shared_ptr<::CCommand> MakeCommandAutoScroll(::CMsg* msg);

}  // namespace fvt
