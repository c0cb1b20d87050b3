#pragma once

#include "render/dx/DxDevice.h"

#include <windows.h>

namespace dx {

// An event issued on the device after everything asked of it so far, or null
// when the device has none.
QueryHandle IssueEvent(const DeviceHandle& device);
// Whether Direct3D's thread has passed the event (or cannot tell); never
// waits.
bool IsEventPassed(const QueryHandle& event);
// Waits until Direct3D's thread has passed the event, at most timeoutMs.
void WaitForEvent(const QueryHandle& event, DWORD timeoutMs);

}  // namespace dx
