/*
 * Draws an arrow picture centred on the scene's anchor point and then has the scene's text panel,
 * if there is one, draw itself at the arrow's right edge. Each step that yields nothing ends the
 * drawing, so the panel never appears without its arrow.
 */
#include "render/renderers/AnchorRenderer.h"

#include "imaging/Img.h"
#include "render/renderers/Renderer.h"
#include "render/textures/RenderResources.h"

namespace fvt {

dx::CImgTexture* GetAnchorImage(dx::CRenderResources& resources, int type)
{
    dx::CImgTextureArray& marks = resources.GetAnchorMarks();
    // Types start at 1 and the array at 0: type 1 takes marks[0], type 4 takes marks[3], and
    // ANCHOR_NONE is turned away before the subtraction.
    if (type < ANCHOR_ZOOM_T || type > ANCHOR_ZOOM_L || static_cast<size_t>(type - 1) >= marks.GetSize())
        return nullptr;
    return &marks[type - 1];
}

void CAnchorRenderer::Draw(CScene& scene)
{
    POINT anchor = {};
    if (!scene.GetAnchorPoint(anchor))
        return;
    dx::CImgTexture* image = GetAnchorImage(scene.GetRenderResources(), scene.GetAnchorType());
    if (!image || !image->GetImage())
        return;
    const dx::CTexture& texture = image->GetTexture(scene.GetDevice());
    if (texture.IsEmpty())
        return;
    const int width = image->GetImage()->m_w;
    const int height = image->GetImage()->m_h;
    // An arrow 33 wide at x = 100 covers 84 up to but not including 117, which leaves 16 pixels on
    // either side of the anchor.
    const int left = anchor.x - (width - 1) / 2;
    const int top = anchor.y - (height - 1) / 2;
    texture.DrawEx(scene.GetDevice(), {left, top, left + width, top + height}, 0xFFFFFFFF, dx::FLIP_NONE);
    if (CAnchorMsg* message = scene.GetAnchorMsg()) {
        message->SetPosition({left + width, anchor.y});
        message->Draw(scene.GetDevice());
    }
}

}  // namespace fvt
