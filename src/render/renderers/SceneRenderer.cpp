#include "render/renderers/SceneRenderer.h"

#include "render/dx/RenderTargetScope.h"
#include "render/filters/SceneFilter.h"
#include "render/renderers/LayoutRenderer.h"
#include "render/textures/TextureFit.h"

namespace fvt {
namespace {

// The pool's slot for the scene image; 0 and 1 hold a transition's pages.
constexpr size_t kSceneTarget = 2;

}  // namespace

void DrawThroughSceneFilter(CRenderer& renderer, CScene& scene, const CLayout& layout, bool quality, int from,
                            int to, int step)
{
    const dx::DeviceHandle& device = scene.GetDevice();
    const SIZE size = scene.GetBackBufferSize();
    CSceneFilterManager* filters = CSceneFilterManager::Get();
    // A scene image as large as the window cannot be made on a device whose
    // widest texture it passes (several monitors side by side): the scene
    // is drawn unfiltered then.
    if (!filters || filters->Snapshot(device) != 1 || !dx::FitsDeviceTexture(device, size)) {
        renderer.DrawCells(scene, layout, quality, from, to, step);
        return;
    }
    const dx::CTexture& image = scene.GetRenderResources().GetRenderTargets().Get(
        device, kSceneTarget, scene.GetBackBufferFormat(), size.cx, size.cy, 1);
    {
        dx::CRenderTargetScope target(device);
        target.Bind(image);
        renderer.DrawCells(scene, layout, quality, from, to, step);
        target.Restore();
    }
    filters->Apply(0, device, RECT{0, 0, size.cx, size.cy});
    image.DrawAtOrigin(device);
    dx::SetPixelShader(device, nullptr);
}

CSceneRenderer::CSceneRenderer(CScene& scene) : m_layoutRenderer(std::make_shared<CLayoutRenderer>(scene))
{
}

bool CSceneRenderer::Update(DWORD now, POINT cursor)
{
    const bool layout = m_layoutRenderer->Update(now, cursor);
    CSceneFilterManager* filters = CSceneFilterManager::Get();
    const bool scene = filters && filters->SetPoint(now, cursor);
    return layout || scene;
}

void CSceneRenderer::DrawCells(CScene& scene, const CLayout& layout, bool quality, int from, int to, int step)
{
    DrawThroughSceneFilter(*m_layoutRenderer, scene, layout, quality, from, to, step);
}

void CSceneRenderer::DrawBackground(CScene& scene, const CLayout& layout, bool quality)
{
    m_layoutRenderer->DrawBackground(scene, layout, quality);
}

void CSceneRenderer::ReleaseDeviceObjects()
{
    m_layoutRenderer->ReleaseDeviceObjects();
}

void CSceneRenderer::ClearCaches()
{
    m_layoutRenderer->ClearCaches();
}

}  // namespace fvt
