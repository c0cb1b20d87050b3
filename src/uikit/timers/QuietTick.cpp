/*
 * Both functions look up the calling thread's loop anew, so adding and removing belong on the same
 * thread.
 */
#include "uikit/timers/QuietTick.h"

#include "atl/AtlApp.h"

void AddQuietTick(HWND window, UINT message)
{
    if (WTL::CMessageLoop* loop = _Module.GetMessageLoop())
        loop->AddTickMessage(window, message);
}

void RemoveQuietTicks(HWND window)
{
    if (WTL::CMessageLoop* loop = _Module.GetMessageLoop())
        loop->RemoveTickMessages(window);
}
