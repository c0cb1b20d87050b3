/*
 * Sends the notifications Windows delivers to a parent window back to the control they concern.
 * ReflectNotifications finds that child from the message's parameters and resends the message with
 * OCM__BASE added, so the child can tell it from a message of its own. DefaultReflectionHandler
 * takes such a message, removes the offset and lets the default window procedure answer it.
 */
#include "atl/AtlMsgMap.h"

namespace ATL {

namespace {

// The child a notification to a parent is about, or null.
HWND NotifyingChild(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    switch (message) {
    case WM_COMMAND:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
        return reinterpret_cast<NMHDR*>(lParam)->hwndFrom;
    case WM_PARENTNOTIFY: {
        const UINT event = LOWORD(wParam);
        // Only these two events carry the child's handle in lParam; for a mouse button it holds
        // cursor coordinates, which must not be read as a window.
        return event == WM_CREATE || event == WM_DESTROY ? reinterpret_cast<HWND>(lParam) : nullptr;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // wParam is 0 for a menu, and hwndItem then holds a menu handle instead of a window.
        return wParam && item->CtlType != ODT_MENU ? item->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
        const auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // This structure has no window handle, so the control is looked up by its id in the
        // parent.
        return wParam && item->CtlType != ODT_MENU ? ::GetDlgItem(parent, static_cast<int>(item->CtlID)) : nullptr;
    }
    case WM_COMPAREITEM:
        return wParam ? reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_DELETEITEM:
        return wParam ? reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    default:
        return nullptr;
    }
}

}  // namespace

BOOL DefaultReflectionHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) noexcept
{
    switch (message) {
    case OCM_COMMAND:
    case OCM_NOTIFY:
    case OCM_PARENTNOTIFY:
    case OCM_DRAWITEM:
    case OCM_MEASUREITEM:
    case OCM_COMPAREITEM:
    case OCM_DELETEITEM:
    case OCM_VKEYTOITEM:
    case OCM_CHARTOITEM:
    case OCM_HSCROLL:
    case OCM_VSCROLL:
    case OCM_CTLCOLORBTN:
    case OCM_CTLCOLORDLG:
    case OCM_CTLCOLOREDIT:
    case OCM_CTLCOLORLISTBOX:
    case OCM_CTLCOLORMSGBOX:
    case OCM_CTLCOLORSCROLLBAR:
    case OCM_CTLCOLORSTATIC:
        // WM_COMMAND, 0x0111, was reflected as 0x2111 and becomes 0x0111 again here.
        result = ::DefWindowProcW(window, message - OCM__BASE, wParam, lParam);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT ReflectNotifications(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, BOOL& bHandled) noexcept
{
    const HWND child = NotifyingChild(parent, message, wParam, lParam);
    // A WM_COMMAND from a menu or accelerator has lParam 0 and ends here, left to the parent's
    // other handlers.
    if (!child || !::IsWindow(child)) {
        bHandled = FALSE;
        return 1;
    }
    // The child's answer goes back to the sender, such as the brush for a WM_CTLCOLOR message.
    return ::SendMessageW(child, OCM__BASE + message, wParam, lParam);
}

}  // namespace ATL
