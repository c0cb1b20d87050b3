#pragma once

#include "render/dx/DxDevice.h"

namespace dx {

// Draws, once, what the frames draw most (an opaque and a translucent
// picture with the frame's state) into the back buffer, not presented. A
// software rasteriser compiles its shaders at the first draw that needs
// them, on Direct3D's own thread: started right after the device is made,
// that runs while the caller goes on rather than when the first pictures
// arrive, which would wait for it.
void WarmUpDrawing(const DeviceHandle& device);

}  // namespace dx
