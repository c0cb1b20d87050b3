#pragma once

#include <windows.h>

#include <functional>
#include <vector>

class CFocusFollower;
class CIsInputKey;

namespace WTL {
class CCommandBarCtrlBase;
class CMessageFilter;
}  // namespace WTL

namespace fvt {

class ICommandRouter;

// What the frame's message filter works with; any part may be missing.
struct CFrameFilterParts
{
    HWND frame = nullptr;
    CFocusFollower* focusFollower = nullptr;
    const std::vector<CIsInputKey*>* inputKeys = nullptr;
    WTL::CMessageFilter* addressBarFilter = nullptr;
    WTL::CMessageFilter* playPanelFilter = nullptr;
    // Sees every mouse message and never consumes one.
    std::function<void(const MSG&)> anyMouseMessage;
    HACCEL userAccel = nullptr;
    WTL::CCommandBarCtrlBase* commandBar = nullptr;
};

// The frame's filter of its loop's messages; true when it consumed the
// message. In order: the focus follows the mouse (not while the menu bar
// holds the keyboard); Esc and the X buttons go to their commands; a focused
// control keeps the keys that are its own; the address bar's and the play
// panel's filters; the main view sees mouse messages; last the user's
// shortcut keys, translated with the key-dispatch context set.
bool FilterFrameMessage(MSG& msg, const CFrameFilterParts& parts, ICommandRouter* router);

// The menu bar leaves its keyboard mode: no hot item, the focus back where
// it was, and the system key that started the mode forgotten.
void LeaveMenuMode(WTL::CCommandBarCtrlBase& bar);

}  // namespace fvt
