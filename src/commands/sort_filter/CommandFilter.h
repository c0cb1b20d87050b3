#pragma once

#include "commands/table/ProgramCommand.h"
#include "settings/FilterSetting.h"

#include <windows.h>

#include <memory>

class CMsg;

namespace WTL {
class CUpdateUIBase;
}

namespace fvt {

// Chooses the spatial filter of the Filter section's Flags: none
// (ID_FILTER_NONE), unsharp mask (ID_FILTER_UNSHARP) or mosaic
// (ID_FILTER_MOSAIC). Chosen with the right mouse button, a
// filter with parameters stays on and opens its parameter dialog, which the
// view follows live; anything but OK there undoes the whole run.
class CCommandFilter : public CMainViewCommand
{
public:
    CCommandFilter(::CMsg* msg, int kind) : CMainViewCommand(msg), m_kind(kind) {}

    // The command of an id of ID_FILTER_NONE to ID_FILTER_MOSAIC.
    static std::shared_ptr<CCommandFilter> Create(UINT id, ::CMsg* msg);
    // Radio marks of ID_FILTER_NONE to ID_FILTER_MOSAIC from the current Flags.
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    // With doIt false nothing: the items are always enabled.
    void ExecImpl(bool doIt) override;

    void OnUnsharpChanged(const CUnsharpSetting& record);
    void OnMosaicChanged(const CMosaicSetting& record);

protected:
    // The filter value the id stands for.
    int m_kind;
};

// Toggles one colour correction: colour balance (ID_CC_BALANCE), levels
// (ID_CC_LEVEL), monochrome (ID_CC_MONO) or inverted colours (ID_CC_INVERT).
class CCommandCc : public CCommandFilter
{
public:
    using CCommandFilter::CCommandFilter;

    // The command of an id of ID_CC_BALANCE to ID_CC_INVERT.
    static std::shared_ptr<CCommandCc> Create(UINT id, ::CMsg* msg);
    // Check marks of ID_CC_BALANCE to ID_CC_INVERT from the current Flags.
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    void ExecImpl(bool doIt) override;

    void OnColorBalanceChanged(const CColorBalanceSetting& record);
    void OnLevelChanged(const CLevelSetting& record);
};

// Chooses the mirroring: none (ID_INVERT_NONE), horizontal (ID_INVERT_X),
// vertical (ID_INVERT_Y) or both, "Rotate 180" (ID_INVERT_XY). Has no dialog.
class CCommandInvert : public CCommandFilter
{
public:
    using CCommandFilter::CCommandFilter;

    // The command of an id of ID_INVERT_NONE to ID_INVERT_XY.
    static std::shared_ptr<CCommandInvert> Create(UINT id, ::CMsg* msg);
    // Radio marks of ID_INVERT_NONE to ID_INVERT_XY from the current Flags.
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    void ExecImpl(bool doIt) override;
};

std::shared_ptr<::CCommand> MakeCommandFilter(::CMsg* msg, UINT id);
std::shared_ptr<::CCommand> MakeCommandCc(::CMsg* msg, UINT id);
std::shared_ptr<::CCommand> MakeCommandInvert(::CMsg* msg, UINT id);

}  // namespace fvt
