#include "commands/sort_filter/CommandSearchFilter.h"

#include "commands/open/CommandOpen.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/ShownLocation.h"
#include "document/Doc.h"
#include "document/NaviHistory.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

namespace fvt {

void CCommandSearchFilter::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    const CNaviPtr navi = GetShownNavi(false);
    CDoc& doc = GetCommandDoc();
    const CLoadingPause pause(FindCommandView());
    const bool hadFilter = navi->m_searchFilter != nullptr;
    CNaviHistory& history = GetNaviHistory();
    history.Replace(navi);
    // A copy: the history may hold the record itself now.
    auto filtered = std::make_shared<CNavi>(*navi);
    filtered->m_searchFilter = GetCurrentSetting().InitialPath.SearchFilter.FromText(m_text);
    // The template gives the flags; a typed text always filters, even when
    // a settings file saved the template as not in use.
    if (filtered->m_searchFilter)
        filtered->m_searchFilter->SetUse(true);
    if (!hadFilter || m_push)
        history.Push(filtered);
    else
        history.Replace(filtered);
    CDocChangeEvent event;
    event.m_navi = std::make_shared<CNavi>(*filtered);
    event.m_origin = m_source;
    doc.FireTargetsChanged(event);
}

namespace {

// One search of the address bar, run once through the plain entry.
void RunSearchFilter(::CMsg* msg, const wchar_t* text, bool push, void* source)
{
    auto command = std::make_shared<CCommandSearchFilter>(msg);
    command->m_text = text;
    command->m_push = push;
    command->m_source = source;
    command->::CCommand::Exec(true, false);
}

}  // namespace

void RegisterCommandSearchFilter(CCommandRegistry& registry)
{
    registry.Verbs().searchFilter = &RunSearchFilter;
}

}  // namespace fvt
