#include "foundation/Terminable.h"

#include "foundation/ErrorGuard.h"

void CCanTerminate::CheckTerminated() const
{
    if (IsTerminated())
        ThrowTerminated();
}
