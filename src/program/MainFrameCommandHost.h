#pragma once

#include "app/FrameCommandHost.h"

namespace fvt {
class CMainFrame;
}

// What the program's commands reach of the main frame, answered by the
// frame the run owns; published from the frame's construction step to its
// release.
class CMainFrameCommandHost : public fvt::IFrameCommandHost
{
public:
    explicit CMainFrameCommandHost(fvt::CMainFrame& frame);
    ~CMainFrameCommandHost();
    CMainFrameCommandHost(const CMainFrameCommandHost&) = delete;
    CMainFrameCommandHost& operator=(const CMainFrameCommandHost&) = delete;

    HWND GetFrameWindow() const override;
    fvt::CMainView* GetMainView() const override;
    void ApplySetting() override;
    void SaveSetting() override;
    bool IsRightButtonMenuCommand() const override;
    HFONT GetUIFont() const override;
    CDpiPair GetDpiPair() const override;
    void RunIdlePass() override;
    void HideAutoHideBars() override;
    fvt::CCommandBar* GetCommandBar() const override;
    fvt::CAddressBar* GetAddressBar() const override;
    fvt::CSidePanel* GetSidePanel() const override;
    fvt::CPlayPanel* GetPlayPanel() const override;

private:
    fvt::CMainFrame& m_frame;
    fvt::IFrameCommandHost* m_previous;
};
