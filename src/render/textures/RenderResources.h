#pragma once

#include "render/dx/DxDevice.h"
#include "render/textures/ImgTexture.h"
#include "render/textures/TexturePool.h"
#include "resources/Shaders.h"

#include <array>

namespace dx {

// The device half of the global resources: the render-target pool, the
// pixel shaders and the pictures the renderers share. The application's
// global resources own one instance, so no renderer reaches upward.
class CRenderResources
{
public:
    // Shader slots, in the order of the shader table, which LoadPixelShaders
    // fills them in.
#define FOTIVA_SHADER_SLOT(slot, id, file) SHADER_##slot,
    enum ShaderSlot : int { FOTIVA_PIXEL_SHADERS(FOTIVA_SHADER_SLOT) SHADER_COUNT };
#undef FOTIVA_SHADER_SLOT
    // The resource id of each slot's shader.
    static const UINT kShaderIds[SHADER_COUNT];

    // Loads the pictures (without a device): the backgrounds of tags, band
    // and popup, the loading animation and the anchor marks. A missing
    // picture throws.
    CRenderResources();
    CRenderResources(const CRenderResources&) = delete;
    CRenderResources& operator=(const CRenderResources&) = delete;

    // Creates every shader of the table on the device, replacing any held
    // before.
    void LoadPixelShaders(const DeviceHandle& device);
    // Empties the render-target pool and releases the loading animation's
    // textures and images.
    void ReleaseDeviceObjects();

    TexturePool& GetRenderTargets() { return m_renderTargets; }
    const PixelShaderHandle& GetShader(ShaderSlot slot) const { return m_shaders[slot]; }
    CImgTexture& GetTagBack1() { return m_tagBack1; }
    CImgTexture& GetTagBack2() { return m_tagBack2; }
    CImgTexture& GetBandBack() { return m_bandBack; }
    CImgTexture& GetPopupBack() { return m_popupBack; }
    CImgTextureArray& GetLoadingFrames() { return m_loadingFrames; }
    CImgTextureArray& GetAnchorMarks() { return m_anchorMarks; }

private:
    CImgTexture m_tagBack1;   // information tags
    CImgTexture m_tagBack2;   // folder tags
    CImgTexture m_bandBack;   // the message band
    CImgTexture m_popupBack;  // the transient popup
    CImgTextureArray m_loadingFrames;
    CImgTextureArray m_anchorMarks;
    TexturePool m_renderTargets;
    std::array<PixelShaderHandle, SHADER_COUNT> m_shaders;
};

// The type of the program's pictures.
constexpr const wchar_t* kImageType = L"IMAGE";

}  // namespace dx
