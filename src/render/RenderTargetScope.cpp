/*
 * Swaps a texture's surface in as render target 0 and keeps the replaced surface until Restore or
 * the destructor puts it back.
 */
#include "render/RenderTargetScope.h"

#include "render/DxTexture.h"

namespace dx {

CRenderTargetScope::CRenderTargetScope(const DeviceHandle& device, const CTexture& texture) : m_device(device)
{
    SurfaceHandle surface;
    texture.GetSurface(surface, 0);
    GetRenderTarget(m_saved, device, 0);
    try {
        SetRenderTarget(surface, device, 0);
    } catch (...) {
        m_saved.Release();
        throw;
    }
}

CRenderTargetScope::~CRenderTargetScope()
{
    // Unwinding: the first exception stays the one reported.
    if (m_saved)
        m_device->SetRenderTarget(0, m_saved);
}

void CRenderTargetScope::Restore()
{
    SurfaceHandle saved;
    // Emptied before the call, so that a failure here does not make the destructor try again.
    saved.Attach(m_saved.Detach());
    SetRenderTarget(saved, m_device, 0);
}

}  // namespace dx
