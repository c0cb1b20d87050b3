#pragma once

#include <windows.h>

class CAutoHideManager;
class CEventListenerList;
class CFocusFollower;
class CIsInputKey;

namespace fvt {

class CDoc;

// What the side panel, its tab and its trees need of the frame. The frame
// implements it; tests give their own. It outlives the panel.
class ISidePanelHost
{
public:
    virtual CDoc& GetSideDoc() = 0;
    // Whether the frame has opened its first location.
    virtual bool IsInitialOpenDone() const = 0;
    // The frame lays out its bars again.
    virtual void RelayoutSidePanel() = 0;
    virtual bool IsSidePanelPinned() const = 0;
    virtual void SetSidePanelPinned(bool pinned) = 0;
    // Keys a tree keeps from the shortcut keys while it has the focus.
    virtual void AddInputKey(CIsInputKey* key) = 0;
    virtual CEventListenerList& GetDpiChangeListeners() = 0;
    virtual CFocusFollower& GetFocusFollower() = 0;
    // Whether the command bar tracks one of its menus.
    virtual bool IsMenuActive() const = 0;
    // The side panel's auto-hide manager; null while there is none.
    virtual CAutoHideManager* GetSidePanelAutoHide() const = 0;

protected:
    ~ISidePanelHost() = default;
};

}  // namespace fvt
