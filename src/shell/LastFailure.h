#pragma once

#include "foundation/Exception.h"

// Folder-private. The last Win32 error of a call that failed; never a
// success code, so a failure that left the error at 0 is still reported.
inline HRESULT LastFailure()
{
    const HRESULT hr = LastErrorHresult();
    return FAILED(hr) ? hr : E_FAIL;
}
