#pragma once

#include "document/Navi.h"

// What the commands that work on the shown location share.

namespace fvt {

class CMainView;

// A copy of the shown location's record, with the current target's name as
// item unless clearItem; IDS_NO_LAYOUT "No layout" when nothing is shown,
// since the commands that re-show the location have nothing to work on then.
CNaviPtr GetShownNavi(bool clearItem);

// Keeps the main view's image loading paused while it lives, so that no
// worker reads a target the command is changing; loading resumes on every
// way out. Without a view there is nothing to pause.
class CLoadingPause
{
public:
    explicit CLoadingPause(CMainView* view);
    ~CLoadingPause();
    CLoadingPause(const CLoadingPause&) = delete;
    CLoadingPause& operator=(const CLoadingPause&) = delete;

private:
    CMainView* const m_view;
};

}  // namespace fvt
