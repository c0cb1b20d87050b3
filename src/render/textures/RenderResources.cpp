/*
 * Holds what the renderers share. The constructor decodes the pictures without touching a device,
 * so their textures appear on first use, whereas the shaders need LoadPixelShaders with a device
 * in hand.
 */
#include "render/textures/RenderResources.h"

#include "imaging/ImgLoader.h"
#include "render/dx/PixelShader.h"
#include "resources/Pictures.h"

namespace dx {

// The header's slot enum expands the same table, so an id and its slot cannot fall out of step.
#define FOTIVA_SHADER_ID(slot, id, file) id,
const UINT CRenderResources::kShaderIds[SHADER_COUNT] = {FOTIVA_PIXEL_SHADERS(FOTIVA_SHADER_ID)};
#undef FOTIVA_SHADER_ID

// Direct3D 9 allows render targets in the default pool only, hence ReleaseDeviceObjects has to run
// before a device reset.
CRenderResources::CRenderResources() : m_renderTargets(D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT)
{
    const std::unique_ptr<CImgLoader> loader = CreateResourceImgLoader();
    m_tagBack1.LoadResource(*loader, IDB_TAG_BACK_INFO, kImageType);
    m_tagBack2.LoadResource(*loader, IDB_TAG_BACK_FOLDER, kImageType);
    m_bandBack.LoadResource(*loader, IDB_BAND_BACK, kImageType);
    m_popupBack.LoadResource(*loader, IDB_POPUP_BACK, kImageType);
    m_loadingFrames.LoadResources(*loader, IDB_LOADING_FIRST, IDB_LOADING_LAST, kImageType);
    m_anchorMarks.LoadResources(*loader, IDB_ANCHOR_FIRST, IDB_ANCHOR_LAST, kImageType);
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
