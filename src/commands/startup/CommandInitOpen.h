#pragma once

#include "commands/open/CommandOpen.h"
#include "foundation/StartupGlobals.h"

#include <memory>
#include <string>

namespace fvt {

// kInitOpenSlot: the first open, run when the frame is first shown. It opens
// the command line's path (a location as itself, a file as its folder with the
// file focused), else the initial path of the settings. It keeps the sort type
// it decides itself, so the reset on every open does not apply.
class CCommandInitOpen : public CCommandOpen
{
public:
    explicit CCommandInitOpen(::CMsg* msg);

    // With doIt false nothing.
    void ExecImpl(bool doIt) override;

    // The command line's path, which the run function hands over after the
    // start-up command parsed it; empty: the settings' initial path.
    std::wstring m_path;

private:
    CNaviPtr MakeCommandLineNavi(const std::wstring& path) const;
    CNaviPtr MakeInitialPathNavi() const;
};

std::shared_ptr<::CCommand> MakeCommandInitOpen(::CMsg* msg);

// The command line path's file title and extension, as the first open split
// them; empty until then.
struct CFirstOpenTexts
{
    std::wstring title;
    std::wstring extension;
};
// IDS_INTERNAL_ERROR before the commands' start-up step has run.
CFirstOpenTexts& GetFirstOpenTexts();

}  // namespace fvt

// The commands' start-up step: the first open's texts.
extern const CGlobalsStep kCommandsGlobals;
