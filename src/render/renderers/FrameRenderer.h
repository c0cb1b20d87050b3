#pragma once

#include "render/renderers/Renderer.h"
#include "render/textures/NinePatch.h"

namespace fvt {

// The picture frame around every image: the SHADOW or PHOTO pieces that
// "FrameType" chooses.
class CFrameRenderer : public CRenderer
{
public:
    void DrawCells(CScene& scene, const CLayout& layout, bool quality, int from, int to, int step) override;
    // The pieces are loaded again for the current "FrameType" on the next
    // frame.
    void ReleaseDeviceObjects() override;

    // The edge scale for a cell height: 1 unless upper > lower; then 0 up to
    // lower, rising linearly to 1 at upper.
    static float CalcScale(int cellHeight, int lower, int upper);

    float GetScale() const { return m_scale; }

private:
    void LoadPieces(CScene& scene);

    int m_lower = 0;
    int m_upper = 0;
    float m_scale = 1.0f;
    dx::CNinePatch m_patch;
};

}  // namespace fvt
