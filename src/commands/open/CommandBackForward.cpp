/*
 * Steps back or forward through the navigation history and opens the record found there through
 * CCommandOpen. ExecImpl does the step in the direction of m_forward; PreTranslate turns the
 * mouse's extra buttons into such runs.
 */
#include "commands/open/CommandBackForward.h"

#include "app/TreeViewUtil.h"
#include "commands/table/CommandRegistry.h"
#include "document/Doc.h"
#include "document/NaviHistory.h"
#include "resources/strings/commands.h"

namespace fvt {

CCommandBackForward::CCommandBackForward(::CMsg* msg, bool forward) : CCommandOpen(msg), m_forward(forward)
{
}

void CCommandBackForward::ExecImpl(bool doIt)
{
    CNaviHistory& history = GetNaviHistory();
    const bool possible = m_forward ? history.CanForward() : history.CanBack();
    if (!possible) {
        if (doIt)
            return;
        throw my::CException(m_forward ? IDS_NO_MORE_HISTORY_FORWARD : IDS_NO_MORE_HISTORY_BACK);
    }
    if (!doIt || GetCommandDoc().IsOpening())
        return;
    // Saves the present state into the record being left, so a return finds it. This must precede
    // the move, or it would overwrite the destination's record.
    if (const CNaviPtr current = CNavi::GetCurrent(false))
        history.Replace(current);
    // Newest first: back moves toward older records.
    if (m_forward)
        history.Forward();
    else
        history.Back();
    m_recordHistory = false;
    SetNavi(history.Current());
    CCommandOpen::ExecImpl(doIt);
}

bool CCommandBackForward::PreTranslate(const MSG& msg)
{
    if (msg.message != WM_XBUTTONDOWN && msg.message != WM_XBUTTONDBLCLK)
        return false;
    const WORD keys = GET_KEYSTATE_WPARAM(msg.wParam);
    // The key state holds all buttons that are down, so with both extra buttons held the first one
    // wins and the step goes back.
    if (keys & MK_XBUTTON1) {
        Exec(true, false);
    } else if (keys & MK_XBUTTON2) {
        const ScopedFlag forward(m_forward);
        Exec(true, false);
    } else {
        return false;
    }
    return true;
}

std::shared_ptr<::CCommand> MakeCommandBack(::CMsg* msg)
{
    return std::make_shared<CCommandBackForward>(msg, false);
}

std::shared_ptr<::CCommand> MakeCommandForward(::CMsg* msg)
{
    return std::make_shared<CCommandBackForward>(msg, true);
}

void RegisterCommandBackForward(CCommandRegistry& registry)
{
    registry.Slot(kBackSlot, 0, &MakeCommandBack);
    registry.Slot(kForwardSlot, 0, &MakeCommandForward);
    // Built as a back command; PreTranslate switches it to forward for a single run when needed.
    registry.Slot(kBackForwardSlot, 0, &MakeCommandBack);
}

}  // namespace fvt
