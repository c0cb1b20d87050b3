#pragma once

#include "render/dx/DxDevice.h"
#include "render/textures/ImgTexture.h"
#include "render/textures/TexturePool.h"

#include <array>

namespace dx {

// The device half of the global resources: the render-target pool, the
// pixel shaders and the pictures the renderers share. The application's
// global resources own one instance, so no renderer reaches upward.
class CRenderResources
{
public:
    // Shader slots, in the order LoadPixelShaders fills them.
    enum ShaderSlot : int {
        SHADER_WIPE = 0,          // 286
        SHADER_MONO = 1,          // 281
        SHADER_RIPPLE = 2,        // 282
        SHADER_SCROLL = 3,        // 283
        SHADER_COLOR_MATRIX = 4,  // 277
        SHADER_UNSHARP = 5,       // 285
        SHADER_MOSAIC2 = 6,       // 278
        SHADER_MOSAIC3 = 7,       // 279
        SHADER_MOSAIC4 = 8,       // 280
        SHADER_SPOTLIGHT = 9,     // 284
        SHADER_COUNT = 10,
    };
    static const UINT kShaderIds[SHADER_COUNT];

    // Loads the pictures (without a device): "IMAGE" 326 to 329, the
    // loading animation 373 to 381 and the anchor marks 388 to 391. A missing
    // picture throws.
    CRenderResources();
    CRenderResources(const CRenderResources&) = delete;
    CRenderResources& operator=(const CRenderResources&) = delete;

    // Creates the ten shaders on the device, replacing any held before.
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
    CImgTexture m_tagBack1;   // 326, information tags
    CImgTexture m_tagBack2;   // 327, folder tags
    CImgTexture m_bandBack;   // 328, the message band
    CImgTexture m_popupBack;  // 329, the transient popup
    CImgTextureArray m_loadingFrames;  // 373 to 381
    CImgTextureArray m_anchorMarks;    // 388 to 391
    TexturePool m_renderTargets;
    std::array<PixelShaderHandle, SHADER_COUNT> m_shaders;
};

// The type of the program's pictures.
constexpr const wchar_t* kImageType = L"IMAGE";

}  // namespace dx
