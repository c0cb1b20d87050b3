/*
 * Opens the location held in m_text through CCommandOpen, doing nothing for empty text or a trial
 * run.
 */
#include "commands/CommandAddressOpen.h"

namespace fvt {

void CCommandAddressOpen::ExecImpl(bool doIt)
{
    if (!doIt || m_text.empty())
        return;
    const CNaviPtr navi = MakeFocusedNavi();
    SetNaviPath(*navi, m_text, IsOpenableLocation(m_text));
    SetNavi(navi);
    CCommandOpen::ExecImpl(doIt);
}

}  // namespace fvt
