#pragma once

#include <d3d9.h>

namespace dx {

// GetDeviceCaps of the device this thread asked last, read again for another
// device or after SetDeviceCapsFunction: Wine works the capabilities out anew
// on every call (about 0.3 ms, as long as uploading a reused 1920 x 1080
// texture). A device made where a released one was gets its predecessor's,
// of the same adapter. Errors as GetDeviceCaps's.
const D3DCAPS9& GetCachedDeviceCaps(IDirect3DDevice9* device);

}  // namespace dx
