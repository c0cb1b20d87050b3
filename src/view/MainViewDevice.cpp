#include "view/MainView.h"

#include "foundation/Exception.h"
#include "render/renderers/SceneRenderer.h"
#include "render/textures/DrawWarmUp.h"

namespace fvt {

void CMainView::ResetDevice()
{
    if (m_state.m_device) {
        dx::ResetWindowDevice(m_state, m_hWnd, GetRenderResources());
    } else {
        dx::CreateWindowDevice(m_state, m_hWnd, GetRenderResources());
        // A preparation only: the real draws report what fails.
        try {
            dx::WarmUpDrawing(m_state.m_device);
        } catch (const my::CException&) {
        }
    }
    Recalc();
}

void CMainView::DrawScene()
{
    const dx::DeviceHandle& device = GetDeviceHandle();
    {
        dx::CSceneScope scene;
        dx::BeginFrame(device, scene);
        if (m_motion && m_motion->m_progress < 1.0)
            m_motion->Render(*this, *m_sceneRenderer);
        else if (m_layout)
            m_sceneRenderer->Draw(*this, *m_layout, true);
        scene.End();
    }
    dx::PresentChecked(device);
    ++m_presentedFrames;
    // Whatever asked for the frame may go on changing.
    WakeTicks();
}

}  // namespace fvt
