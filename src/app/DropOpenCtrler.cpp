/*
 * Hands the dragged data to the router, then lets the open-data command's probe choose between
 * copy and none; a drop posts the command instead of running it here.
 */
#include "app/DropOpenCtrler.h"

#include "app/CommandRouter.h"
#include "app/CommandSlots.h"
#include "resources/CommandIds.h"

namespace fvt {

void CDropOpenCtrler::OnDragOver(DWORD, POINTL, DWORD& effect, bool drop)
{
    effect = DROPEFFECT_COPY;
    ICommandRouter* const router = ICommandRouter::Instance;
    if (router)
        router->SetDropData(GetDragData());
    if (!router || !router->ProbeSlot(kOpenDataSlot))
        effect = DROPEFFECT_NONE;
    if (drop)
        ::PostMessageW(m_hWnd, WM_COMMAND, ID_OPEN_DROPPED, 0);
}

}  // namespace fvt
