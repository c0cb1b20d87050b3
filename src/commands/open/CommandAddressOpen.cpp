#include "commands/open/CommandAddressOpen.h"

#include "shell/LocationText.h"

namespace fvt {

void CCommandAddressOpen::ExecImpl(bool doIt)
{
    if (!doIt || m_text.empty())
        return;
    // A shell text from an older history names its folder by its path.
    const std::wstring text = ToLocationText(m_text);
    const CNaviPtr navi = MakeFocusedNavi();
    SetNaviPath(*navi, text, IsOpenableLocation(text));
    SetNavi(navi);
    CCommandOpen::ExecImpl(doIt);
}

}  // namespace fvt
