#pragma once

#include "commands/ProgramCommand.h"

namespace fvt {

// Puts an image on the clipboard: a target's picture in its original size
// (621), a target's cell as the view shows it (622), or the whole view
// (623). The view's copies are taken from the screen with the auto-hidden
// bars, the selection marks and the information texts out of the way.
class CCommandCopyAs : public CMainViewCommand
{
public:
    static constexpr int kOriginal = 621;
    static constexpr int kResized = 622;
    static constexpr int kSnapshot = 623;

    CCommandCopyAs(CMsg* msg, int id) : CMainViewCommand(msg), m_id(id) {}

    // 621 and 622: 40022, 40024 or 40026 without a target; 622 also 40024
    // when the target's cell is not on the page.
    void ExecImpl(bool doIt) override;

private:
    int m_id;
};

}  // namespace fvt
