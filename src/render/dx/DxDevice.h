#pragma once

#include "atl/AtlComPtr.h"

#include <d3d9.h>

namespace dx {

// The device as its owner holds it: every call takes the holder, so an empty
// one gives a defined error instead of a crash.
using DeviceHandle = ATL::CComPtr<IDirect3DDevice9>;
using SurfaceHandle = ATL::CComPtr<IDirect3DSurface9>;
using PixelShaderHandle = ATL::CComPtr<IDirect3DPixelShader9>;
using QueryHandle = ATL::CComPtr<IDirect3DQuery9>;

// Each wrapper makes one device call and raises dx::CException with the
// call's message id when it fails (E_HANDLE for an empty device unless said
// otherwise); it returns the successful HRESULT.
HRESULT ResetDevice(const DeviceHandle& device, D3DPRESENT_PARAMETERS& params);  // IDS_D3D_FAILED_RESET_D3D_DEVICE
HRESULT GetDeviceCaps(const DeviceHandle& device, D3DCAPS9& caps);              // IDS_D3D_FAILED_GET_DEVICE_CAPS
// How GetDeviceCaps reads a device's capabilities: the device's own answer by
// default. Tests put in one that reports a small texture limit, as devices on
// Windows may (8192 is common; Wine reports 16384 here). Null restores the
// default.
using DeviceCapsFunction = HRESULT (*)(IDirect3DDevice9* device, D3DCAPS9& caps);
void SetDeviceCapsFunction(DeviceCapsFunction function);
HRESULT Clear(const DeviceHandle& device, DWORD flags, D3DCOLOR color, float z, DWORD stencil);  // IDS_D3D_FAILED_CLEAR
HRESULT Present(const DeviceHandle& device);                                    // IDS_D3D_FAILED_PRESENT
// IDS_D3D_FAILED_SET_RENDER_STATE
HRESULT SetRenderState(const DeviceHandle& device, D3DRENDERSTATETYPE state, DWORD value);
// IDS_D3D_FAILED_SET_SAMPLER_STATE
HRESULT SetSamplerState(const DeviceHandle& device, DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
// IDS_D3D_FAILED_SET_TEXTURE_STAGE_STATE
HRESULT SetTextureStageState(const DeviceHandle& device, DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                             DWORD value);
HRESULT SetFVF(const DeviceHandle& device, DWORD fvf);                          // IDS_D3D_FAILED_SET_FVF
// Always a triangle strip.
// IDS_D3D_FAILED_DRAW_PRIMITIVE_UP
HRESULT DrawPrimitiveUP(const DeviceHandle& device, UINT primitives, const void* vertices, UINT stride);
// Releases what the holder held first; E_INVALIDARG for an empty device.
// IDS_D3D_FAILED_GET_RENDER_TARGET
HRESULT GetRenderTarget(SurfaceHandle& surface, const DeviceHandle& device, DWORD index);
// E_HANDLE for an empty surface, E_INVALIDARG for an empty device.
// IDS_D3D_FAILED_SET_RENDER_TARGET
HRESULT SetRenderTarget(const SurfaceHandle& surface, const DeviceHandle& device, DWORD index);
// E_INVALIDARG for an empty device.
// IDS_D3D_FAILED_SET_TEXTURE
HRESULT SetTexture(const DeviceHandle& device, DWORD stage, IDirect3DBaseTexture9* texture);
// None restores fixed-function pixel processing.
HRESULT SetPixelShader(const DeviceHandle& device, IDirect3DPixelShader9* shader);  // IDS_D3D_FAILED_SET_PIXEL_SHADER

// The texture stages a pixel shader can sample, s0 to s15.
constexpr DWORD kSamplerStages = 16;

// TestCooperativeLevel unchecked; E_HANDLE for an empty device.
HRESULT TestCooperativeLevel(const DeviceHandle& device);
// Whether the device works: true on success, false when it must be reset
// first (D3DERR_DEVICENOTRESET); any other answer raises my::CException
// IDS_D3D_DEVICE_NOT_OK with the system's text of the code.
bool IsDeviceOk(const DeviceHandle& device);
bool InterpretCooperativeLevel(HRESULT hr);

// BeginScene to EndScene. Ending happens at most once; leaving the scope by
// an exception ends the scene too, and a failure then is ignored so that the
// first exception is the one reported.
class CSceneScope
{
public:
    CSceneScope() = default;
    ~CSceneScope();
    CSceneScope(const CSceneScope&) = delete;
    CSceneScope& operator=(const CSceneScope&) = delete;

    void Begin(const DeviceHandle& device);  // IDS_D3D_FAILED_START_SCENE
    void End();                               // IDS_D3D_FAILED_END_SCENE
    bool IsActive() const { return m_device != nullptr; }

private:
    DeviceHandle m_device;
};

}  // namespace dx
