#include "view/MainView.h"

#include "foundation/Exception.h"
#include "render/dx/DxGdiFrame.h"
#include "render/dx/DxInit.h"
#include "render/renderers/SceneRenderer.h"
#include "render/textures/DrawWarmUp.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

namespace fvt {

namespace {

// Longer than the slowest first draw after a reset seen under Wine; a wait
// cut short only moves the rest of it after the size change.
constexpr DWORD kPrepareWaitMs = 3000;

}  // namespace

void CMainView::ResetDevice()
{
    m_warmUp.Release();
    if (m_state.m_device) {
        dx::ResetWindowDevice(m_state, m_hWnd, GetRenderResources());
    } else {
        dx::CreateWindowDevice(m_state, m_hWnd, GetRenderResources());
        ShowFirstFrame();
        if (dx::CInit::IsStartUpHolder())
            WarmUpDrawing();
    }
    Recalc();
}

void CMainView::PrepareDevice(SIZE size)
{
    m_warmUp.Release();
    if (!dx::ResetWindowDevice(m_state, m_hWnd, GetRenderResources(), size))
        return;
    Recalc();
    const dx::DeviceHandle& device = GetDeviceHandle();
    DrawFrame();
    dx::WaitForEvent(dx::IssueEvent(device), kPrepareWaitMs);
}

// What the window showed before the device, so that it never shows the
// device's empty surface; a preparation only, like the warm-up.
void CMainView::ShowFirstFrame()
{
    const COLORREF back = GetSetting().Design.BkColor;
    try {
        dx::PresentGdiFrame(m_state.m_device, D3DCOLOR_XRGB(GetRValue(back), GetGValue(back), GetBValue(back)),
                            [this](HDC dc, const RECT&) { PaintWaiting(dc); });
    } catch (const my::CException&) {
    }
}

// At start-up the shaders compile while the first place opens; a preparation
// only: the real draws report what fails.
void CMainView::WarmUpDrawing()
{
    try {
        m_warmUp = dx::WarmUpDrawing(m_state.m_device);
    } catch (const my::CException&) {
    }
}

// While Direct3D's thread still compiles, a draw would wait for it and keep
// every other window of the thread from painting: the window shows its
// background, and a tick asks again.
bool CMainView::IsWarmingUp()
{
    if (m_warmUp && dx::IsEventPassed(m_warmUp))
        m_warmUp.Release();
    return m_warmUp != nullptr;
}

bool CMainView::IsPageShown() const
{
    return m_presentedFrames > 0 && !m_loadThread->HasVisibleWork();
}

void CMainView::DrawScene()
{
    if (IsWarmingUp()) {
        if (const HDC dc = GetDC()) {
            PaintWaiting(dc);
            ReleaseDC(dc);
        }
        return;
    }
    DrawFrame();
    dx::PresentChecked(GetDeviceHandle());
    ++m_presentedFrames;
    // Whatever asked for the frame may go on changing.
    WakeTicks();
}

// The scene into the back buffer.
void CMainView::DrawFrame()
{
    const dx::DeviceHandle& device = GetDeviceHandle();
    dx::CSceneScope scene;
    dx::BeginFrame(device, scene);
    if (m_motion && m_motion->m_progress < 1.0)
        m_motion->Render(*this, *m_sceneRenderer);
    else if (m_layout)
        m_sceneRenderer->Draw(*this, *m_layout, true);
    scene.End();
}

}  // namespace fvt
