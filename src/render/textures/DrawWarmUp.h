#pragma once

#include "render/dx/DxDevice.h"
#include "render/dx/DxEvent.h"

namespace dx {

// Draws, once, what the frames draw most (opaque and translucent pictures
// with the frame's state) into the back buffer, not presented. A software
// rasteriser compiles its shaders at the first draw that needs them, on
// Direct3D's own thread: started right after the device is made, that runs
// while the caller goes on rather than when the first pictures arrive. The
// event issued after the draws, or null when the device has none.
QueryHandle WarmUpDrawing(const DeviceHandle& device);

}  // namespace dx
