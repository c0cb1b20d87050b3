#pragma once

#include "uikit/clipboard_drop/DropCtrler.h"

namespace fvt {

// The frame's drop target: it accepts what the open-data command can open
// and leaves the opening to that command, through the posted ID_OPEN_DROPPED,
// after OLE's drop call has returned.
class CDropOpenCtrler : public CDropCtrler
{
protected:
    using CDropCtrler::OnDragOver;
    void OnDragOver(DWORD keys, POINTL point, DWORD& effect, bool drop) override;
};

}  // namespace fvt
