#pragma once

#include "commands/open/CommandOpen.h"

#include <memory>

namespace fvt {

// Opens the next or previous folder of the shell's depth-first order, from the
// shown location: kOpenNextSlot (ID_OPEN_NEXT), kOpenPrevSlot (ID_OPEN_PREV)
// and kSkipPrevSlot (ID_SKIP_PREV, which first scrolls to the first picture
// and only then opens the previous folder).
class CCommandOpenNext : public CCommandOpen
{
public:
    CCommandOpenNext(::CMsg* msg, bool scrollToEnd, int skips);

    // IDS_NO_LAYOUT without a layout.
    void ExecImpl(bool doIt) override;

    bool m_scrollToEnd;
    int m_skips;  // +1 next, -1 previous

private:
    // With m_scrollToEnd: scrolls toward the end it goes to while the page
    // does not reach it yet; true when it scrolled.
    bool ScrollToEnd() const;
};

std::shared_ptr<::CCommand> MakeCommandOpenNext(::CMsg* msg);
std::shared_ptr<::CCommand> MakeCommandOpenPrevious(::CMsg* msg);
std::shared_ptr<::CCommand> MakeCommandSkipPrevious(::CMsg* msg);

}  // namespace fvt
