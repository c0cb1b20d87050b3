#pragma once

#include "foundation/Exception.h"

// Folder-private. The HRESULT of the thread's last Win32 error for a call
// that reported failure. A failed call that left the error at 0 is still a
// failure: E_FAIL, never S_OK.
inline HRESULT LastErrorOrFail()
{
    const HRESULT hr = LastErrorHresult();
    return FAILED(hr) ? hr : E_FAIL;
}
