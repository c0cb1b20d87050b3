#pragma once

#include "render/renderers/Renderer.h"
#include "render/textures/DxTexture.h"

namespace fvt {

// The view's background: "BkColor" and, over it, the tiled picture that
// "BkType" chooses.
class CBkRenderer : public CRenderer
{
public:
    void DrawCells(CScene&, const CLayout&, bool, int, int, int) override {}
    void DrawBackground(CScene& scene, const CLayout& layout, bool quality) override;
    // The picture is loaded again on the next frame, so a changed "BkType"
    // or "BkPath" takes effect.
    void ReleaseDeviceObjects() override;

    bool HasPicture() const { return !m_picture.IsEmpty(); }

private:
    void LoadPicture(CScene& scene);

    dx::CTexture m_picture;
    bool m_loaded = false;
};

}  // namespace fvt
