#pragma once

#include "commands/ProgramCommand.h"
#include "settings/FilterSetting.h"

#include <windows.h>

#include <memory>

class CMsg;

namespace WTL {
class CUpdateUIBase;
}

namespace fvt {

// Chooses the spatial filter of the Filter section's Flags: none (724),
// unsharp mask (725) or mosaic (726). Chosen with the right mouse button, a
// filter with parameters stays on and opens its parameter dialog, which the
// view follows live; anything but OK there undoes the whole run.
class CCommandFilter : public CMainViewCommand
{
public:
    CCommandFilter(::CMsg* msg, int kind) : CMainViewCommand(msg), m_kind(kind) {}

    // The command of an id of 724 to 726.
    static std::shared_ptr<CCommandFilter> Create(UINT id, ::CMsg* msg);
    // Radio marks of 724 to 726 from the current Flags.
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    // With doIt false nothing: the items are always enabled.
    void ExecImpl(bool doIt) override;

    void OnUnsharpChanged(const CUnsharpSetting& record);
    void OnMosaicChanged(const CMosaicSetting& record);

protected:
    // The filter value the id stands for.
    int m_kind;
};

// Toggles one colour correction: colour balance (727), levels (728),
// monochrome (729) or inverted colours (730).
class CCommandCc : public CCommandFilter
{
public:
    using CCommandFilter::CCommandFilter;

    // The command of an id of 727 to 730.
    static std::shared_ptr<CCommandCc> Create(UINT id, ::CMsg* msg);
    // Check marks of 727 to 730 from the current Flags.
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    void ExecImpl(bool doIt) override;

    void OnColorBalanceChanged(const CColorBalanceSetting& record);
    void OnLevelChanged(const CLevelSetting& record);
};

// Chooses the mirroring: none (731), horizontal (732), vertical (733) or
// both, "Rotate 180" (734). Has no dialog.
class CCommandInvert : public CCommandFilter
{
public:
    using CCommandFilter::CCommandFilter;

    // The command of an id of 731 to 734.
    static std::shared_ptr<CCommandInvert> Create(UINT id, ::CMsg* msg);
    // Radio marks of 731 to 734 from the current Flags.
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    void ExecImpl(bool doIt) override;
};

std::shared_ptr<::CCommand> MakeCommandFilter(::CMsg* msg, UINT id);
std::shared_ptr<::CCommand> MakeCommandCc(::CMsg* msg, UINT id);
std::shared_ptr<::CCommand> MakeCommandInvert(::CMsg* msg, UINT id);

}  // namespace fvt
