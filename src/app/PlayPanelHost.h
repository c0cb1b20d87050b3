#pragma once

#include <windows.h>

class CAutoHideManager;
class CEventListenerList;
class CIsInputKey;

namespace fvt {

class CMainView;

// What the play panel needs of the frame. The frame implements it; it
// outlives the panel.
class IPlayPanelHost
{
public:
    // Null before the view is made.
    virtual CMainView* GetMainView() const = 0;
    virtual CEventListenerList& GetDpiChangeListeners() = 0;
    // The frame's window: the panel's frame buttons post their commands to
    // it, and a slideshow step wakes its idle pass.
    virtual HWND GetCommandWindow() const = 0;
    // Whether the command bar tracks one of its menus.
    virtual bool IsMenuActive() const = 0;
    // Keys the panel keeps from the shortcut keys while it has the focus.
    virtual void AddInputKey(CIsInputKey* key) = 0;
    virtual bool IsPlayPanelPinned() const = 0;
    virtual void SetPlayPanelPinned(bool pinned) = 0;
    // The play panel's auto-hide manager; null while there is none.
    virtual CAutoHideManager* GetPlayPanelAutoHide() const = 0;

protected:
    ~IPlayPanelHost() = default;
};

}  // namespace fvt
