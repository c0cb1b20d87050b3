#include "commands/table/ShownLocation.h"

#include "document/Doc.h"
#include "resources/strings/view.h"
#include "view/MainView.h"

namespace fvt {

CNaviPtr GetShownNavi(bool clearItem)
{
    CNaviPtr navi = CNavi::GetCurrent(clearItem);
    if (!navi || !CDoc::GetInstance())
        throw my::CException(IDS_NO_LAYOUT);
    return navi;
}

CLoadingPause::CLoadingPause(CMainView* view) : m_view(view)
{
    if (m_view)
        m_view->PauseLoading();
}

CLoadingPause::~CLoadingPause()
{
    if (!m_view)
        return;
    try {
        m_view->ResumeLoading();
    } catch (...) {
        // Loading is resumed already; only its scheduling failed, which the
        // view's next tick does again.
    }
}

}  // namespace fvt
