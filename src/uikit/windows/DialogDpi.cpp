#include "uikit/windows/DialogDpi.h"

UINT DialogDpiScaledMessage()
{
    // Registered, so that it meets no WM_APP message of the dialog's own.
    static const UINT message = ::RegisterWindowMessageW(L"Fotiva.DialogDpiScaled");
    return message;
}
