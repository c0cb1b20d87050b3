#pragma once

#include "app/FrameCommandHost.h"

namespace fvt {
class CMainFrame;
class CSideTab;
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
    UINT TrackMenu(HMENU popup, UINT flags, POINT screen) override;
    bool GetButtonRect(fvt::FrameButton button, RECT& screen) const override;
    HMENU GetMenuBarPopup(int position) const override;
    CBookmarkMenu* GetBookmarkMenu() const override;
    bool IsFocusInSidePanel() const override;
    fvt::CFolderView* GetActiveFolderView() const override;
    int GetSideViewIndex() const override;
    bool HasCutTreeItem() const override;
    fvt::CSlideshow* GetSlideshow() const override;

private:
    // The side panel's tabs; null while they have no window.
    fvt::CSideTab* FindSideTab() const;

    fvt::CMainFrame& m_frame;
    fvt::IFrameCommandHost* m_previous;
};
