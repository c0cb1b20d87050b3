/*
 * Fills the back buffer with the background colour and tiles the chosen picture over it. The
 * picture is loaded on the first draw and kept until ReleaseDeviceObjects drops it, after which
 * the next draw reads the settings again. The colour is read on every frame and needs no such
 * reset.
 */
#include "render/renderers/BkRenderer.h"

#include "foundation/Exception.h"
#include "imaging/Img.h"
#include "imaging/WicImgLoader.h"
#include "render/textures/ImgTexture.h"
#include "render/textures/RenderResources.h"
#include "resources/Pictures.h"
#include "settings/Setting.h"

namespace fvt {
namespace {

D3DCOLOR OpaqueD3DColor(COLORREF color)
{
    // COLORREF keeps red in its lowest byte and D3DCOLOR keeps blue there, so the channels are
    // taken apart: 0x000000FF, pure red, becomes 0xFFFF0000.
    return D3DCOLOR_ARGB(0xFF, GetRValue(color), GetGValue(color), GetBValue(color));
}

std::shared_ptr<CImg> LoadBkImage(const CDesignSetting& design)
{
    const auto type = static_cast<UINT>(design.BkType);
    if (design.BkType == ::BkType::CUSTOM)
        return wic::CImgLoader().LoadFromPath(design.BkPath);
    // The built-in pictures' ids follow each other in the order of "BkType".
    const auto first = static_cast<UINT>(::BkType::CURTAIN_BEIGE);
    // The offset from the first type picks the resource: CURTAIN_BEIGE loads IDB_BACKGROUND_FIRST
    // itself, the type two places later that id + 2. A type outside the range has no picture and
    // gives null.
    if (type >= first && type <= static_cast<UINT>(::BkType::JAPANESE_PAPER_GRAY))
        return dx::CreateResourceImgLoader()->LoadFromResource(MAKEINTRESOURCEW(IDB_BACKGROUND_FIRST + type - first),
                                                               dx::kImageType);
    return nullptr;
}

}  // namespace

void CBkRenderer::DrawBackground(CScene& scene, const CLayout&, bool)
{
    const dx::DeviceHandle& device = scene.GetDevice();
    dx::Clear(device, D3DCLEAR_TARGET, OpaqueD3DColor(scene.GetSetting().Design.BkColor), 0, 0);
    if (!m_loaded)
        LoadPicture(scene);
    if (m_picture.IsEmpty())
        return;
    const SIZE size = scene.GetBackBufferSize();
    m_picture.DrawTiled(device, RECT{0, 0, size.cx, size.cy}, dx::FLIP_NONE);
}

void CBkRenderer::ReleaseDeviceObjects()
{
    m_loaded = false;
    m_picture.Release();
}

void CBkRenderer::LoadPicture(CScene& scene)
{
    // Set before the attempt, so a picture that is absent or fails to load is not tried again on
    // each frame.
    m_loaded = true;
    m_picture.Release();
    // A picture that cannot be read leaves the plain colour: the background
    // is decoration, and a message on every frame would help nobody.
    try {
        if (const std::shared_ptr<CImg> image = LoadBkImage(scene.GetSetting().Design))
            m_picture.CreateFromImg(scene.GetDevice(), *image, 1);
    } catch (const std::exception&) {
        // Drops whatever the failed attempt left, so that DrawBackground finds the texture empty
        // and stops at the colour.
        m_picture.Release();
    }
}

}  // namespace fvt
