#pragma once

#include "render/dx/DxDevice.h"

namespace dx {

// Draws, once, what the frames draw most (opaque and translucent pictures
// with the frame's state) into the back buffer, not presented. A software
// rasteriser compiles its shaders at the first draw that needs them, on
// Direct3D's own thread: started right after the device is made, that runs
// while the caller goes on rather than when the first pictures arrive. The
// event issued after the draws, or null when the device has none.
QueryHandle WarmUpDrawing(const DeviceHandle& device);
// Whether Direct3D's thread has passed the event (or cannot tell); never
// waits.
bool IsEventPassed(const QueryHandle& event);
// An event issued on the device after everything asked of it so far, or null
// when the device has none.
QueryHandle IssueEvent(const DeviceHandle& device);
// Waits until Direct3D's thread has passed the event, at most timeoutMs.
void WaitForEvent(const QueryHandle& event, DWORD timeoutMs);

}  // namespace dx
