#pragma once

#include "settings/AutoScrollPlan.h"

#include <windows.h>

class CEventListenerList;

namespace dx {
class CRenderResources;
}

namespace fvt {

class IMsgBand;

// The cursors the frame keeps for the main view, indexed by its cursor kind.
enum MainViewCursor : int {
    CursorArrow = 0,
    CursorHand = 1,
    CursorClearSelection = 2,  // a click will clear the selection
    CursorParentFolder = 3,    // a click will open the parent folder
    CursorSizeWE = 4,
    CursorKindCount = 5,
};

// What the main view needs of the window that hosts it: the main frame
// implements it, tests give their own. A part of the frame that is not
// there answers as absent (not playing, no menu open, no band).
class IMainFrameHost
{
public:
    // The window that receives the commands' WM_COMMAND.
    virtual HWND GetCommandWindow() const = 0;
    virtual int GetDpi() const = 0;
    // Fired with (the frame, the DPI record) after the frame rebuilt its
    // DPI-dependent resources.
    virtual CEventListenerList& GetDpiChangeListeners() = 0;
    // kind: 0 to CursorKindCount - 1.
    virtual HCURSOR GetCursor(int kind) const = 0;

    // Whether the menu bar has a menu open.
    virtual bool IsMenuActive() const = 0;
    // The menu bar drops its hot item and gives the focus back.
    virtual void LeaveMenuHotTracking() = 0;
    // The frame's auto-hiding bars follow the clock.
    virtual void TrackAutoHide(DWORD now) = 0;

    // The play panel: whether the slideshow plays, its loop flag and its
    // auto-scroll directions.
    virtual bool IsPlaying() const = 0;
    virtual bool IsLoop() const = 0;
    virtual const CScrollSteps& GetScrollDirs() const = 0;

    virtual dx::CRenderResources& GetRenderResources() const = 0;
    // Null while the frame has no message band.
    virtual IMsgBand* GetMsgBand() const = 0;

protected:
    ~IMainFrameHost() = default;
};

}  // namespace fvt
