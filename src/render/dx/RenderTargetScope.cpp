/*
 * Saves render target 0 on construction, lets Bind replace it repeatedly, and puts it back through
 * Restore or the destructor.
 */
#include "render/dx/RenderTargetScope.h"

#include "render/textures/DxTexture.h"

#include <utility>

namespace dx {

CRenderTargetScope::CRenderTargetScope(const DeviceHandle& device) : m_device(device)
{
    GetRenderTarget(m_saved, m_device, 0);
}

CRenderTargetScope::~CRenderTargetScope()
{
    if (m_saved)
        m_device->SetRenderTarget(0, m_saved);
}

void CRenderTargetScope::Bind(const CTexture& texture)
{
    SurfaceHandle surface;
    texture.GetSurface(surface, 0);
    SetRenderTarget(surface, m_device, 0);
}

void CRenderTargetScope::Restore()
{
    if (!m_saved)
        return;
    // Emptied before the call, so if that throws the destructor does not try again.
    const SurfaceHandle saved = std::move(m_saved);
    SetRenderTarget(saved, m_device, 0);
}

}  // namespace dx
