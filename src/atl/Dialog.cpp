/*
 * Turns a handled message's result into a dialog procedure's return value: the listed messages
 * return it directly, the others store it in DWLP_MSGRESULT and return TRUE.
 */
#include "atl/AtlDialog.h"

namespace ATL {

INT_PTR _AtlDialogAnswer(HWND dialog, UINT message, LRESULT result) noexcept
{
    switch (message) {
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return static_cast<INT_PTR>(result);
    default:
        ::SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
        return TRUE;
    }
}

}  // namespace ATL
