#pragma once

#include "render/DxDevice.h"

namespace dx {

class CTexture;

// Makes level 0 of a texture render target 0 and puts the saved target
// back: through Restore, which reports a failure, or when the scope goes,
// also by an exception. Otherwise the texture would stay bound, and a
// device whose default-pool texture is still in use cannot be reset.
class CRenderTargetScope
{
public:
    CRenderTargetScope(const DeviceHandle& device, const CTexture& texture);
    ~CRenderTargetScope();
    CRenderTargetScope(const CRenderTargetScope&) = delete;
    CRenderTargetScope& operator=(const CRenderTargetScope&) = delete;

    void Restore();

private:
    DeviceHandle m_device;
    SurfaceHandle m_saved;  // empty once restored
};

}  // namespace dx
