#include "commands/open/CommandAddressOpen.h"

#include "commands/table/CommandRegistry.h"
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

namespace {

// The address bar's confirmed path, opened once through the plain entry.
void RunAddressOpen(::CMsg* msg, const wchar_t* pathText)
{
    CCommandAddressOpen command(msg);
    command.m_text = pathText;
    command.::CCommand::Exec(true, false);
}

}  // namespace

void RegisterCommandAddressOpen(CCommandRegistry& registry)
{
    registry.Verbs().addressOpen = &RunAddressOpen;
}

}  // namespace fvt
