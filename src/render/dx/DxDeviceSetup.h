#pragma once

#include "render/dx/DxDevice.h"

#include <windows.h>
#include <d3d9.h>

#include <optional>

namespace dx {

class CRenderResources;

// What the device window keeps about its device. Nothing changes the five
// requested values after construction.
struct CDeviceState
{
    UINT m_backBufferWidth = 0;  // 0: the client area
    UINT m_backBufferHeight = 0;
    D3DMULTISAMPLE_TYPE m_multiSampleType = D3DMULTISAMPLE_NONE;
    DWORD m_multiSampleQuality = 0;
    D3DFORMAT m_depthStencilFormat = D3DFMT_D16;  // 0: no depth buffer
    DeviceHandle m_device;
    D3DPRESENT_PARAMETERS m_params = {};  // as last used; Direct3D writes the real size back
    DWORD m_behaviourFlags = 0;
    D3DCAPS9 m_caps = {};
};

// The present parameters for the window from the state: display format of
// adapter 0 (IDS_D3D_FAILED_GET_ADAPTER_DISPLAY_MODE), the first multisample
// type from the requested one down that the adapter takes
// (IDS_D3D_FAILED_CHECK_MULTISAMPLE_NONE when none does), one discarded back
// buffer.
void BuildPresentParameters(const CDeviceState& state, HWND window, D3DPRESENT_PARAMETERS& params);

// Releases the device the handle held, then creates one with hardware, else
// software vertex processing, and reports the flags that worked;
// IDS_D3D_FAILED_CREATE_D3D_DEVICE with the second attempt's HRESULT when
// neither does.
void CreateDevice(DeviceHandle& device, D3DPRESENT_PARAMETERS& params, DWORD& behaviourFlags);

// The first creation: parameters, device, capabilities, then the render
// resources' pixel shaders on the new device.
void CreateWindowDevice(CDeviceState& state, HWND window, CRenderResources& resources);

// What a reset needs of the device: no texture bound at any of the sixteen
// sampler stages, no pixel shader, and every pooled render target released.
// Windows refuses the reset while a default-pool texture is left bound by
// whatever drew last (Wine does not), and after a lost device there is no
// other way back.
void PrepareReset(const DeviceHandle& device, CRenderResources& resources);

// A reset after a size change or a loss: nothing while the client area is
// empty (false); else parameters, PrepareReset, reset, capabilities. A size
// given is the client size the window is about to take: the back buffer
// takes it instead of the present one, unless the state asks for its own.
bool ResetWindowDevice(CDeviceState& state, HWND window, CRenderResources& resources,
                       std::optional<SIZE> comingSize = std::nullopt);

// The state every drawing operation relies on, set at the start of a frame:
// clear to dark grey, begin the scene, texture times vertex colour, alpha
// blending, linear filtering.
void BeginFrame(const DeviceHandle& device, CSceneScope& scene);

// The frame's clear colour.
constexpr D3DCOLOR kFrameClearColor = 0xFF323232;

}  // namespace dx
