/*
 * Turns a polled stop request into an exception, so that nested work unwinds without passing a
 * flag back.
 */
#include "foundation/Terminable.h"

#include "foundation/ErrorGuard.h"

void CCanTerminate::CheckTerminated() const
{
    if (IsTerminated())
        ThrowTerminated();
}

void CheckCancelled(const CTerminable* canceller)
{
    if (canceller && canceller->IsTerminated())
        ThrowTerminated();
}
