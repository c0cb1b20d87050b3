#include "app/FrameMessageFilter.h"

#include "app/CommandRouter.h"
#include "app/CommandSlots.h"
#include "app/KeyDispatch.h"
#include "atl/AtlApp.h"
#include "atl/AtlCmdBar.h"
#include "uikit/windows/FocusFollower.h"
#include "uikit/windows/InputKey.h"
#include "uikit/windows/WindowUtil.h"

namespace fvt {

namespace {

bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
           || (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

// The first key set that owns the focused window decides; a key that is the
// control's own is not a shortcut.
bool IsKeyOfFocusedControl(const MSG& msg, const std::vector<CIsInputKey*>& inputKeys)
{
    const HWND focus = ::GetFocus();
    const UINT key = LOWORD(msg.wParam);
    const UINT modifiers = GetModifierKeys();
    for (CIsInputKey* keys : inputKeys) {
        if (keys && keys->IsOwnWindow(focus))
            return keys->IsInputKey(key, modifiers);
    }
    return false;
}

// The menu bar has the keyboard (F10, a lone Alt) or a menu open: as the
// platform's menus, it keeps it until a click or Esc, whatever the mouse does.
bool HoldsKeyboard(const WTL::CCommandBarCtrlBase* bar)
{
    return bar && (bar->IsKeyboardMode() || bar->IsMenuActive());
}

bool TranslateShortcut(MSG& msg, const CFrameFilterParts& parts)
{
    if (!parts.userAccel)
        return false;
    const CKeyDispatchScope context(parts.frame, msg);
    if (!::TranslateAcceleratorW(parts.frame, parts.userAccel, &msg))
        return false;
    // The key ran a command: a menu bar in keyboard mode lets go.
    if (parts.commandBar)
        LeaveMenuMode(*parts.commandBar);
    return true;
}

}  // namespace

void LeaveMenuMode(WTL::CCommandBarCtrlBase& bar)
{
    if (!bar.IsWindow())
        return;
    bar.m_uSysKey = 0;
    bar.SetHotItem(-1);
    bar.GiveFocusBack();
}

bool FilterFrameMessage(MSG& msg, const CFrameFilterParts& parts, ICommandRouter* router)
{
    if (msg.message == WM_MOUSEMOVE && parts.focusFollower)
        parts.focusFollower->OnMouseMove(msg, HoldsKeyboard(parts.commandBar));
    if (router) {
        router->OfferMessage(kClearClipboardSlot, msg);
        if (router->OfferMessage(kBackForwardSlot, msg))
            return true;
    }
    if (msg.message == WM_KEYDOWN && parts.inputKeys && IsKeyOfFocusedControl(msg, *parts.inputKeys))
        return false;
    if (parts.addressBarFilter && parts.addressBarFilter->PreTranslateMessage(&msg))
        return true;
    if (parts.playPanelFilter && parts.playPanelFilter->PreTranslateMessage(&msg))
        return true;
    if (parts.anyMouseMessage && IsMouseMessage(msg.message))
        parts.anyMouseMessage(msg);
    return TranslateShortcut(msg, parts);
}

}  // namespace fvt
