#pragma once

#include "atl/AtlComPtr.h"

#include <d3d9.h>

namespace dx {

// The device as its owner holds it: every call takes the holder, so an empty
// one gives a defined error instead of a crash.
using DeviceHandle = ATL::CComPtr<IDirect3DDevice9>;
using SurfaceHandle = ATL::CComPtr<IDirect3DSurface9>;
using PixelShaderHandle = ATL::CComPtr<IDirect3DPixelShader9>;

// Each wrapper makes one device call and raises dx::CException with the
// call's message id when it fails (E_HANDLE for an empty device unless said
// otherwise); it returns the successful HRESULT.
HRESULT ResetDevice(const DeviceHandle& device, D3DPRESENT_PARAMETERS& params);  // 52004
HRESULT GetDeviceCaps(const DeviceHandle& device, D3DCAPS9& caps);              // 52005
HRESULT Clear(const DeviceHandle& device, DWORD flags, D3DCOLOR color, float z, DWORD stencil);  // 52014
HRESULT Present(const DeviceHandle& device);                                    // 52017
HRESULT SetRenderState(const DeviceHandle& device, D3DRENDERSTATETYPE state, DWORD value);  // 52019
HRESULT SetSamplerState(const DeviceHandle& device, DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);  // 52020
HRESULT SetTextureStageState(const DeviceHandle& device, DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                             DWORD value);                                      // 52021
HRESULT SetFVF(const DeviceHandle& device, DWORD fvf);                          // 52011
// Always a triangle strip.
HRESULT DrawPrimitiveUP(const DeviceHandle& device, UINT primitives, const void* vertices, UINT stride);  // 52013
// Releases what the holder held first; E_INVALIDARG for an empty device.
HRESULT GetRenderTarget(SurfaceHandle& surface, const DeviceHandle& device, DWORD index);  // 52035
// E_HANDLE for an empty surface, E_INVALIDARG for an empty device.
HRESULT SetRenderTarget(const SurfaceHandle& surface, const DeviceHandle& device, DWORD index);  // 52036
// E_INVALIDARG for an empty device.
HRESULT SetTexture(const DeviceHandle& device, DWORD stage, IDirect3DBaseTexture9* texture);  // 52026
// None restores fixed-function pixel processing.
HRESULT SetPixelShader(const DeviceHandle& device, IDirect3DPixelShader9* shader);  // 52060

// The texture stages a pixel shader can sample, s0 to s15.
constexpr DWORD kSamplerStages = 16;

// TestCooperativeLevel unchecked; E_HANDLE for an empty device.
HRESULT TestCooperativeLevel(const DeviceHandle& device);
// Whether the device works: true on success, false when it must be reset
// first (D3DERR_DEVICENOTRESET); any other answer raises my::CException
// 52018 with the system's text of the code.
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

    void Begin(const DeviceHandle& device);  // 52015
    void End();                               // 52016
    bool IsActive() const { return m_device != nullptr; }

private:
    DeviceHandle m_device;
};

}  // namespace dx
