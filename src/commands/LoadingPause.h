#pragma once

namespace fvt {

class CMainView;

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
