#pragma once

#include "commands/table/ProgramCommand.h"
#include "commands/view/ZoomStep.h"
#include "settings/SettingEnums.h"

#include <memory>

namespace WTL {
class CUpdateUIBase;
}

namespace fvt {

// Marks the commands that first let a command point on an empty cell
// scroll the way "As first" does, instead of zooming.
class CZoomCommandImpl
{
};

// Zooms the command's target to a rate type (fit, full or a custom rate)
// about the command point; a grid leaves its row count to return to.
class CCommandRate : public CMainViewCommand, public CZoomCommandImpl
{
public:
    CCommandRate(::CMsg* msg, ::RateType rateType, double rate = 1.0)
        : CMainViewCommand(msg), m_rateType(rateType), m_rate(rate)
    {
    }
    void ExecImpl(bool doIt) override;

    // ID_RATE_1_10 to ID_RATE_10_1: a custom rate, the zoom step
    // id - ID_RATE_1_10.
    static std::shared_ptr<::CCommand> Create(::CMsg* msg, UINT id);
    // Marks fit (ID_RATE_FIT) or full (ID_RATE_FULL) while zoomed so, and the step the rate
    // equals.
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    ::RateType m_rateType;
    double m_rate;
};

// Between one row and the rows remembered: a grid goes to one row, one row
// back to the grid's rows (from a zoomed image to the rows it was zoomed
// from).
class CCommandZooming : public CMainViewCommand, public CZoomCommandImpl
{
public:
    using CMainViewCommand::CMainViewCommand;
    void ExecImpl(bool doIt) override;
};

// One zoom step in (0) or out (1): a rate step in a zoomed image, a row
// fewer or more in the grid. Without a layout it does nothing.
class CCommandZoom : public CCommand
{
public:
    CCommandZoom(::CMsg* msg, ZoomStep step) : CCommand(msg), m_step(step) {}
    void ExecImpl(bool doIt) override;

    ZoomStep m_step;
};

}  // namespace fvt
