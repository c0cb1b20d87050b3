#pragma once

#include "uikit/DropCtrler.h"

namespace fvt {

// The frame's drop target: it accepts what the open-data command can open
// and leaves the opening to that command, through the posted id 616, after
// OLE's drop call has returned.
class CDropOpenCtrler : public CDropCtrler
{
public:
    static constexpr UINT kOpenDroppedId = 616;

protected:
    using CDropCtrler::OnDragOver;
    void OnDragOver(DWORD keys, POINTL point, DWORD& effect, bool drop) override;
};

}  // namespace fvt
