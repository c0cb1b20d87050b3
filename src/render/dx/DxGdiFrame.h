#pragma once

#include "render/dx/DxDevice.h"

#include <windows.h>

#include <functional>

namespace dx {

// Presents a picture painted with GDI as the device's frame, drawn without
// a shader: a new device's window shows what the window showed before it
// (its background) rather than the empty surface the platform gives it (Wine
// shows black) until the first scene, which waits while the shaders compile.
// The back buffer is cleared to background first, in case it cannot take a
// GDI picture (a multisampled one). Raises what Clear and Present raise.
void PresentGdiFrame(const DeviceHandle& device, D3DCOLOR background,
                     const std::function<void(HDC dc, const RECT& rect)>& paint);

}  // namespace dx
