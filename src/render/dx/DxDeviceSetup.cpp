/*
 * Creates a window's device, resets it and prepares its frames. CreateWindowDevice fills the
 * CDeviceState first; ResetWindowDevice later rebuilds the parameters in it, unbinds and releases
 * through PrepareReset, resets, and reads the capabilities again. BuildPresentParameters asks
 * CInit's Direct3D object for the display format and multisample support, and CreateDevice uses
 * the same object. BeginFrame leaves the scene open for its caller to end.
 */
#include "render/dx/DxDeviceSetup.h"

#include "render/dx/DxException.h"
#include "render/dx/DxInit.h"
#include "render/textures/RenderResources.h"
#include "resources/strings/render.h"

#include <algorithm>

namespace dx {

void BuildPresentParameters(const CDeviceState& state, HWND window, D3DPRESENT_PARAMETERS& params)
{
    D3DDISPLAYMODE mode = {};
    GetAdapterDisplayMode(D3DADAPTER_DEFAULT, mode);

    HRESULT hr = S_OK;
    DWORD qualityLevels = 0;
    // An int, so that the countdown can pass below D3DMULTISAMPLE_NONE, which is 0: a request of 4
    // tries 4, 3, 2, 1, 0, and -1 afterwards means that none was accepted.
    int type = state.m_multiSampleType;
    for (; type >= D3DMULTISAMPLE_NONE; --type) {
        hr = CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mode.Format, TRUE,
                                        static_cast<D3DMULTISAMPLE_TYPE>(type), &qualityLevels);
        if (SUCCEEDED(hr))
            break;
    }
    if (type < D3DMULTISAMPLE_NONE)
        throw CException(IDS_D3D_FAILED_CHECK_MULTISAMPLE_NONE, hr);

    params = {};
    params.BackBufferWidth = state.m_backBufferWidth;
    params.BackBufferHeight = state.m_backBufferHeight;
    params.BackBufferFormat = mode.Format;
    params.BackBufferCount = 1;
    params.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(type);
    // Valid qualities run from 0 to one less than the number of levels reported for the accepted
    // type: a request of 3 with 2 levels becomes 1.
    params.MultiSampleQuality = std::min<DWORD>(state.m_multiSampleQuality, qualityLevels - 1);
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.hDeviceWindow = window;
    params.Windowed = TRUE;
    if (state.m_depthStencilFormat != 0) {
        params.EnableAutoDepthStencil = TRUE;
        params.AutoDepthStencilFormat = state.m_depthStencilFormat;
    }
    params.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
}

void CreateDevice(DeviceHandle& device, D3DPRESENT_PARAMETERS& params, DWORD& behaviourFlags)
{
    device.Release();
    IDirect3D9* d3d = CInit::GetD3D();
    if (!d3d)
        throw CException(IDS_D3D_FAILED_INITIALIZE_D3D9);
    HRESULT hr = E_NOINTERFACE;
    for (const DWORD flags : {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING}) {
        hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, params.hDeviceWindow, flags, &params, &device);
        if (SUCCEEDED(hr)) {
            behaviourFlags = flags;
            return;
        }
    }
    throw CException(IDS_D3D_FAILED_CREATE_D3D_DEVICE, hr);
}

void CreateWindowDevice(CDeviceState& state, HWND window, CRenderResources& resources)
{
    BuildPresentParameters(state, window, state.m_params);
    CreateDevice(state.m_device, state.m_params, state.m_behaviourFlags);
    GetDeviceCaps(state.m_device, state.m_caps);
    // Comes last because the shaders are made on the device created above.
    resources.LoadPixelShaders(state.m_device);
}

void PrepareReset(const DeviceHandle& device, CRenderResources& resources)
{
    for (DWORD stage = 0; stage < kSamplerStages; ++stage)
        SetTexture(device, stage, nullptr);
    SetPixelShader(device, nullptr);
    resources.GetRenderTargets().Release();
}

bool ResetWindowDevice(CDeviceState& state, HWND window, CRenderResources& resources, std::optional<SIZE> comingSize)
{
    RECT client = {};
    ::GetClientRect(window, &client);
    // Replaces the present client area before the emptiness test, so a window about to grow from
    // nothing is reset and one about to become empty is not.
    if (comingSize)
        client = {0, 0, comingSize->cx, comingSize->cy};
    // Leaves before the state or the device is touched, so the caller can simply try again later.
    if (::IsRectEmpty(&client))
        return false;
    BuildPresentParameters(state, window, state.m_params);
    // A back buffer size of 0 makes Direct3D take the window's client area, which still has the
    // old size here. With 0 x 0 in the state and 800 x 600 coming, 800 x 600 is written; a state
    // with either value set keeps its own.
    if (comingSize && state.m_backBufferWidth == 0 && state.m_backBufferHeight == 0) {
        state.m_params.BackBufferWidth = static_cast<UINT>(comingSize->cx);
        state.m_params.BackBufferHeight = static_cast<UINT>(comingSize->cy);
    }
    PrepareReset(state.m_device, resources);
    ResetDevice(state.m_device, state.m_params);
    GetDeviceCaps(state.m_device, state.m_caps);
    return true;
}

void BeginFrame(const DeviceHandle& device, CSceneScope& scene)
{
    Clear(device, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kFrameClearColor, 1.0f, 0);
    scene.Begin(device);

    // At stage 0 D3DTA_CURRENT is the vertex's diffuse colour, so colour and alpha are both
    // texture times vertex: a texture alpha of 0.5 on a vertex alpha of 0.5 gives 0.25.
    SetTextureStageState(device, 0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetTextureStageState(device, 0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetTextureStageState(device, 0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetTextureStageState(device, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    SetTextureStageState(device, 0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetTextureStageState(device, 0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);

    SetRenderState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    // The result is source times alpha plus target times (1 - alpha); at alpha 0.25 a quarter
    // comes from the source, so drawing order matters.
    SetRenderState(device, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRenderState(device, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SetRenderState(device, D3DRS_CLIPPING, TRUE);
    SetRenderState(device, D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);

    // Point takes the nearest mip level without mixing two; the linear filters below work within
    // that level.
    SetSamplerState(device, 0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    SetSamplerState(device, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    SetSamplerState(device, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
}

}  // namespace dx
