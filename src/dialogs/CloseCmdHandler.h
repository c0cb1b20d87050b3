#pragma once

#include "atl/AtlMsgMap.h"

// A message-map entry: WM_COMMAND of IDOK or IDCANCEL, whatever the
// notification code (the close box arrives as IDCANCEL), goes to
// func(WORD id); the result is 0.
#define CLOSE_CMD_HANDLER(func)                                                                        \
    if (uMsg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {                \
        func(LOWORD(wParam));                                                                          \
        lResult = 0;                                                                                   \
        return TRUE;                                                                                   \
    }
