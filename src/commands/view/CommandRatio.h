#pragma once

#include "commands/table/ProgramCommand.h"
#include "settings/SettingEnums.h"

#include <memory>

namespace WTL {
class CUpdateUIBase;
}

namespace fvt {

// Sets the grid's cell ratio by a RatioType: the median or mean of the
// shown pictures, the custom ratio from its dialog (previewed while it is
// open, put back when it is cancelled), or a fixed ratio; stored in the
// Layout settings.
class CCommandRatio : public CMainViewCommand
{
public:
    CCommandRatio(::CMsg* msg, ::RatioType ratioType) : CMainViewCommand(msg), m_ratioType(ratioType) {}
    void ExecImpl(bool doIt) override;

    // ID_RATIO_MEDIAN to ID_RATIO_9X16: the ratio type id - ID_RATIO_MEDIAN.
    static std::shared_ptr<::CCommand> Create(::CMsg* msg, UINT id);
    // The radio mark at the Layout settings' ratio type.
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    ::RatioType m_ratioType;

private:
    // The ratio the custom dialog confirms; none when it is cancelled or
    // missing, the grid then back at the ratio it had.
    bool RunCustomRatioDialog(CMainView& view, double& ratio) const;
};

// Gives the cells the proportions of the command's target, as a custom
// ratio.
class CCommandAsRatio : public CMainViewCommand
{
public:
    using CMainViewCommand::CMainViewCommand;
    void ExecImpl(bool doIt) override;
};

// The width / height of a target's picture; 1.0 while its size is not
// known or either side is 0, so that no infinite ratio is ever stored.
double GetTargetRatio(const CTarget& target);

}  // namespace fvt
