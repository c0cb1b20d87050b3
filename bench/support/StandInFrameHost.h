#pragma once

#include "foundation/EventListener.h"
#include "render/textures/RenderResources.h"
#include "view/FrameHost.h"
#include "view/ViewCommands.h"

#include <windows.h>

#include <functional>
#include <vector>

namespace fvt_standin {

// Plays the main frame and the command table around a view, for the view's
// tests and benchmark: a window on top that records the WM_COMMAND ids it
// receives, five distinct cursors, DPI 96, no menu bar, a play panel that
// plays when told to and a message band only when given one.
class CStandInFrameHost : public fvt::IMainFrameHost, public fvt::IMainViewCommands
{
public:
    explicit CStandInFrameHost(SIZE size = {320, 240});
    ~CStandInFrameHost();
    CStandInFrameHost(const CStandInFrameHost&) = delete;
    CStandInFrameHost& operator=(const CStandInFrameHost&) = delete;

    HWND Handle() const { return m_window; }

    HWND GetCommandWindow() const override { return Handle(); }
    int GetDpi() const override { return 96; }
    CEventListenerList& GetDpiChangeListeners() override { return m_dpiListeners; }
    HCURSOR GetCursor(int kind) const override { return m_cursors.at(kind); }
    bool IsMenuActive() const override { return m_menuActive; }
    void LeaveMenuHotTracking() override {}
    void TrackAutoHide(DWORD) override {}
    bool IsPlaying() const override { return m_playing; }
    bool IsLoop() const override { return false; }
    const fvt::CScrollSteps& GetScrollDirs() const override { return m_scrollDirs; }
    dx::CRenderResources& GetRenderResources() const override { return m_resources; }
    fvt::IMsgBand* GetMsgBand() const override { return m_band; }

    bool IsContextMenuShowing() const override { return m_contextMenuShowing; }
    void RunContextMenu(int subMenuIndex) override
    {
        m_contextMenus.push_back(subMenuIndex);
        if (m_onContextMenu)
            m_onContextMenu(subMenuIndex);
    }
    bool ExecAsFirst(bool doIt) override
    {
        m_asFirst.push_back(doIt);
        return true;
    }

    std::vector<WPARAM> m_commands;  // WM_COMMAND ids, in order
    // Runs inside each WM_COMMAND, with its id, while the sender waits.
    std::function<void(WPARAM)> m_onCommand;
    std::vector<int> m_contextMenus;  // the sub-menu of each context menu
    // Runs while the context menu "shows".
    std::function<void(int)> m_onContextMenu;
    std::vector<bool> m_asFirst;
    bool m_menuActive = false;
    bool m_contextMenuShowing = false;
    bool m_playing = false;
    fvt::IMsgBand* m_band = nullptr;  // not owned
    std::vector<HCURSOR> m_cursors;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    CEventListenerList m_dpiListeners;
    fvt::CScrollSteps m_scrollDirs;
    mutable dx::CRenderResources m_resources;
};

}  // namespace fvt_standin
