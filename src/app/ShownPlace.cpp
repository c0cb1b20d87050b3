/*
 * Clears the event before filling in the current navi, so a false return leaves no old content.
 */
#include "app/ShownPlace.h"

#include "document/Navi.h"

namespace fvt {

bool GetShownPlaceChange(CDocChangeEvent& event)
{
    const CNaviView* view = GetNaviView();
    event = {};
    event.m_navi = view ? view->GetCurrentNavi() : nullptr;
    return event.m_navi != nullptr;
}

}  // namespace fvt
