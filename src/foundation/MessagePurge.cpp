#include "foundation/MessagePurge.h"

void PurgeMessages(HWND window, UINT first, UINT last)
{
    if (last == 0)
        last = first;
    MSG msg;
    // PeekMessage returns WM_QUIT whatever the filter says, so look before removing.
    while (::PeekMessageW(&msg, window, first, last, PM_NOREMOVE | PM_NOYIELD) && msg.message != WM_QUIT)
        ::PeekMessageW(&msg, window, first, last, PM_REMOVE | PM_NOYIELD);
}
