#include "render/textures/RenderResources.h"

#include "imaging/ImgLoader.h"
#include "render/dx/PixelShader.h"

namespace dx {

const UINT CRenderResources::kShaderIds[SHADER_COUNT] = {
    PS_WIPE, PS_MONO, PS_RIPPLE, PS_SCROLL, PS_COLOR_MATRIX, PS_UNSHARP, PS_MOSAIC2, PS_MOSAIC3, PS_MOSAIC4, PS_SPOTLIGHT,
};

CRenderResources::CRenderResources() : m_renderTargets(D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT)
{
    const std::unique_ptr<CImgLoader> loader = CreateResourceImgLoader();
    m_tagBack1.LoadResource(*loader, 326, kImageType);
    m_tagBack2.LoadResource(*loader, 327, kImageType);
    m_bandBack.LoadResource(*loader, 328, kImageType);
    m_popupBack.LoadResource(*loader, 329, kImageType);
    m_loadingFrames.LoadResources(*loader, 373, 381, kImageType);
    m_anchorMarks.LoadResources(*loader, 388, 391, kImageType);
}

void CRenderResources::LoadPixelShaders(const DeviceHandle& device)
{
    for (int slot = 0; slot < SHADER_COUNT; ++slot)
        LoadPixelShaderResource(m_shaders[slot], device, kShaderIds[slot], kPixelShaderType);
}

void CRenderResources::ReleaseDeviceObjects()
{
    m_renderTargets.Release();
    m_loadingFrames.ReleaseTextures();
}

}  // namespace dx
