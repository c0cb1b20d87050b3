#pragma once

#include "render/dx/DxDevice.h"

namespace dx {

class CTexture;

// Keeps the device's render target 0 while it lives and puts it back when it
// goes, also when drawing throws: else a texture of the default pool stays
// bound and every later device reset fails.
class CRenderTargetScope
{
public:
    // GetRenderTarget (IDS_D3D_FAILED_GET_RENDER_TARGET).
    explicit CRenderTargetScope(const DeviceHandle& device);
    // Restores, ignoring a failure so that an exception being unwound stays
    // the one reported.
    ~CRenderTargetScope();
    CRenderTargetScope(const CRenderTargetScope&) = delete;
    CRenderTargetScope& operator=(const CRenderTargetScope&) = delete;

    // Level 0 of the texture becomes render target 0
    // (IDS_D3D_FAILED_GET_TEXTURE_SURFACE, IDS_D3D_FAILED_SET_RENDER_TARGET).
    void Bind(const CTexture& texture);
    // Puts the kept target back and lets it go
    // (IDS_D3D_FAILED_SET_RENDER_TARGET); at most once.
    void Restore();

private:
    DeviceHandle m_device;
    SurfaceHandle m_saved;  // empty once restored
};

}  // namespace dx
