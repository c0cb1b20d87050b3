#pragma once

#include "commands/table/ProgramCommand.h"

#include <memory>

class CMsg;

namespace fvt {

// kSettingSlot, kSettingDesignSlot and kSettingSlideshowSlot: the settings
// sheet at a chosen page. OK makes the sheet's working copy the current
// settings and brings the running program up to date with them, the shown
// location listed again last; Cancel changes nothing. The settings file is
// written only at quit.
class CCommandSetting : public CCommand
{
public:
    CCommandSetting(::CMsg* msg, int startPage) : CCommand(msg), m_startPage(startPage) {}

    // With doIt false nothing: always possible. IDS_INTERNAL_ERROR while no
    // sheet is registered, before anything changes.
    void ExecImpl(bool doIt) override;

private:
    void ApplyNewSetting();

    // The dialog id of the page shown first; 0 for the first page.
    int m_startPage;
};

std::shared_ptr<::CCommand> MakeCommandSettingGeneral(::CMsg* msg);
std::shared_ptr<::CCommand> MakeCommandSettingDesign(::CMsg* msg);
std::shared_ptr<::CCommand> MakeCommandSettingSlideshow(::CMsg* msg);

}  // namespace fvt
