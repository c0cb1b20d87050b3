#pragma once

#include "foundation/ScopedListener.h"
#include "render/renderers/Renderer.h"

#include <memory>

class CImgFrames;

namespace dx {
class CFrameTextureMaker;
}

namespace fvt {

class CFilterManager;
class CFrame;

// The images of the cells, through an own filter chain built from the Filter
// settings, and the animation of the images on screen.
class CImageRenderer : public CRenderer
{
public:
    // Reads the Filter settings and follows the setting manager's filter
    // list.
    explicit CImageRenderer(CScene& scene);

    // Advances the animation of the targets of the scene's current layout.
    bool Update(DWORD now, POINT cursor) override;
    void DrawCells(CScene& scene, const CLayout& layout, bool quality, int from, int to, int step) override;
    // Rebuilds the filter chain from the Filter settings.
    void ReleaseDeviceObjects() override;

    // Whole-image coverage of the visible part in percent, as the width and
    // height ratios multiplied; 64-bit, since a far zoom overflows int.
    static long long CalcCoverage(const RECT& image, const RECT& visible);

    const CFilterManager& GetFilters() const { return *m_filters; }

private:
    void DrawCellImage(CScene& scene, dx::CFrameTextureMaker& maker, int index, const CFrame& cell,
                       CImgFrames& frames, size_t frame);

    CScene& m_scene;
    std::shared_ptr<CFilterManager> m_filters;
    CScopedListener m_filterListener;
};

}  // namespace fvt
