#pragma once

#include "render/renderers/Renderer.h"

#include <memory>

namespace fvt {

class CLayoutRenderer;

// Draws renderer's cells through the one active scene filter: into pooled
// render target 2, then that onto the current target with the filter's
// shader. With no active filter, or more than one, or a back buffer larger
// than the device's largest texture, the renderer draws directly. Render
// target 0 is put back also when drawing throws.
void DrawThroughSceneFilter(CRenderer& renderer, CScene& scene, const CLayout& layout, bool quality, int from,
                            int to, int step);

// The root of the view's renderer tree; motions draw their layouts through
// it too.
class CSceneRenderer : public CRenderer
{
public:
    // The scene is the view, which owns the tree and outlives it.
    explicit CSceneRenderer(CScene& scene);

    // The layout renderer's update and the scene filters'; both always run.
    bool Update(DWORD now, POINT cursor) override;
    void DrawCells(CScene& scene, const CLayout& layout, bool quality, int from, int to, int step) override;
    void DrawBackground(CScene& scene, const CLayout& layout, bool quality) override;
    void ReleaseDeviceObjects() override;
    // After a change of DPI.
    void ClearCaches();

    const std::shared_ptr<CLayoutRenderer>& GetLayoutRenderer() const { return m_layoutRenderer; }

private:
    std::shared_ptr<CLayoutRenderer> m_layoutRenderer;
};

}  // namespace fvt
