/*
 * Sends Direct3D calls through Call, which takes the device's answer, or a fixed error for an
 * empty holder, and hands it to Check to throw on failure. Outside that path are
 * TestCooperativeLevel, whose code InterpretCooperativeLevel turns into a bool or an exception,
 * and the scene's destructor, which ignores the result. Capabilities pass through a replaceable
 * function and a cache per thread; a shared change counter tells those caches that the function
 * was replaced. CSceneScope holds the device from a successful Begin until End or destruction.
 */
#include "render/dx/DxDevice.h"

#include "render/dx/DxDeviceCaps.h"
#include "render/dx/DxException.h"
#include "resources/strings/render.h"

#include <atomic>

namespace dx {

namespace {

// The device's call, or E_HANDLE without a device, checked against id.
template <class TCall>
HRESULT Call(const DeviceHandle& device, UINT id, TCall call, HRESULT empty = E_HANDLE)
{
    return Check(device ? call(device.p) : empty, id);
}

DeviceCapsFunction g_deviceCaps = nullptr;
std::atomic<unsigned> g_capsFunctionChanges{0};

struct CCapsCache
{
    IDirect3DDevice9* device = nullptr;  // compared only, never called
    // A new cache and the counter both start at 0; the null device is what makes the first lookup
    // read.
    unsigned functionChanges = 0;
    D3DCAPS9 caps = {};
};

}  // namespace

HRESULT ResetDevice(const DeviceHandle& device, D3DPRESENT_PARAMETERS& params)
{
    return Call(device, IDS_D3D_FAILED_RESET_D3D_DEVICE, [&](IDirect3DDevice9* d) { return d->Reset(&params); });
}

void SetDeviceCapsFunction(DeviceCapsFunction function)
{
    g_deviceCaps = function;
    ++g_capsFunctionChanges;
}

const D3DCAPS9& GetCachedDeviceCaps(IDirect3DDevice9* device)
{
    thread_local CCapsCache cache;
    // Taken before the reading: if the function is replaced meanwhile, the older number is stored
    // and the next lookup reads again.
    const unsigned changes = g_capsFunctionChanges.load();
    if (!device || device != cache.device || changes != cache.functionChanges) {
        // The reading may throw with caps half written. With the key cleared first, the next
        // lookup misses instead of returning them under the old device. A null device ends here
        // too, as E_HANDLE from GetDeviceCaps.
        cache.device = nullptr;
        GetDeviceCaps(DeviceHandle(device), cache.caps);
        cache.device = device;
        cache.functionChanges = changes;
    }
    return cache.caps;
}

HRESULT GetDeviceCaps(const DeviceHandle& device, D3DCAPS9& caps)
{
    return Call(device, IDS_D3D_FAILED_GET_DEVICE_CAPS, [&](IDirect3DDevice9* d) {
        return g_deviceCaps ? g_deviceCaps(d, caps) : d->GetDeviceCaps(&caps);
    });
}

HRESULT Clear(const DeviceHandle& device, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    return Call(device, IDS_D3D_FAILED_CLEAR,
                [&](IDirect3DDevice9* d) { return d->Clear(0, nullptr, flags, color, z, stencil); });
}

HRESULT Present(const DeviceHandle& device)
{
    return Call(device, IDS_D3D_FAILED_PRESENT,
                [](IDirect3DDevice9* d) { return d->Present(nullptr, nullptr, nullptr, nullptr); });
}

HRESULT SetRenderState(const DeviceHandle& device, D3DRENDERSTATETYPE state, DWORD value)
{
    return Call(device, IDS_D3D_FAILED_SET_RENDER_STATE,
                [&](IDirect3DDevice9* d) { return d->SetRenderState(state, value); });
}

HRESULT SetSamplerState(const DeviceHandle& device, DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    return Call(device, IDS_D3D_FAILED_SET_SAMPLER_STATE,
                [&](IDirect3DDevice9* d) { return d->SetSamplerState(sampler, type, value); });
}

HRESULT SetTextureStageState(const DeviceHandle& device, DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    return Call(device, IDS_D3D_FAILED_SET_TEXTURE_STAGE_STATE,
                [&](IDirect3DDevice9* d) { return d->SetTextureStageState(stage, type, value); });
}

HRESULT SetFVF(const DeviceHandle& device, DWORD fvf)
{
    return Call(device, IDS_D3D_FAILED_SET_FVF, [&](IDirect3DDevice9* d) { return d->SetFVF(fvf); });
}

HRESULT DrawPrimitiveUP(const DeviceHandle& device, UINT primitives, const void* vertices, UINT stride)
{
    return Call(device, IDS_D3D_FAILED_DRAW_PRIMITIVE_UP, [&](IDirect3DDevice9* d) {
        // The count is of triangles, not vertices: a strip of n triangles reads n + 2 vertices, so
        // a quad passes 2 and supplies 4.
        return d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, primitives, vertices, stride);
    });
}

HRESULT GetRenderTarget(SurfaceHandle& surface, const DeviceHandle& device, DWORD index)
{
    // The call below writes a new reference straight into the holder's pointer, so an old one
    // still there would be lost without a release. After a failure the holder is empty.
    surface.Release();
    return Call(
        device, IDS_D3D_FAILED_GET_RENDER_TARGET,
        [&](IDirect3DDevice9* d) { return d->GetRenderTarget(index, &surface); }, E_INVALIDARG);
}

HRESULT SetRenderTarget(const SurfaceHandle& surface, const DeviceHandle& device, DWORD index)
{
    // Tested ahead of the device, so with both empty the error is E_HANDLE.
    if (!surface)
        throw CException(IDS_D3D_FAILED_SET_RENDER_TARGET, E_HANDLE);
    return Call(
        device, IDS_D3D_FAILED_SET_RENDER_TARGET,
        [&](IDirect3DDevice9* d) { return d->SetRenderTarget(index, surface); }, E_INVALIDARG);
}

HRESULT SetTexture(const DeviceHandle& device, DWORD stage, IDirect3DBaseTexture9* texture)
{
    return Call(
        device, IDS_D3D_FAILED_SET_TEXTURE, [&](IDirect3DDevice9* d) { return d->SetTexture(stage, texture); },
        E_INVALIDARG);
}

HRESULT SetPixelShader(const DeviceHandle& device, IDirect3DPixelShader9* shader)
{
    return Call(device, IDS_D3D_FAILED_SET_PIXEL_SHADER,
                [&](IDirect3DDevice9* d) { return d->SetPixelShader(shader); });
}

HRESULT TestCooperativeLevel(const DeviceHandle& device)
{
    return device ? device->TestCooperativeLevel() : E_HANDLE;
}

bool IsDeviceOk(const DeviceHandle& device)
{
    return InterpretCooperativeLevel(TestCooperativeLevel(device));
}

bool InterpretCooperativeLevel(HRESULT hr)
{
    if (SUCCEEDED(hr))
        return true;
    if (hr == D3DERR_DEVICENOTRESET)
        return false;
    // D3DERR_DEVICELOST ends up here as well: a lost device that cannot be reset yet raises, as
    // does the E_HANDLE of an empty holder.
    throw my::CException(IDS_D3D_DEVICE_NOT_OK, hr);
}

CSceneScope::~CSceneScope()
{
    // Called directly, not through Call, since a throw during unwinding would end the program.
    if (m_device)
        m_device->EndScene();
}

void CSceneScope::Begin(const DeviceHandle& device)
{
    Call(device, IDS_D3D_FAILED_START_SCENE, [](IDirect3DDevice9* d) { return d->BeginScene(); });
    // Stored only once BeginScene has succeeded, so a failed Begin leaves no scene for the
    // destructor to end.
    m_device = device;
}

void CSceneScope::End()
{
    if (!m_device)
        return;
    // The local copy keeps the device alive for the call while the member is emptied first. If
    // EndScene fails and Call throws, the destructor then finds no device and does not end the
    // scene twice.
    const DeviceHandle device = m_device;
    m_device.Release();
    Call(device, IDS_D3D_FAILED_END_SCENE, [](IDirect3DDevice9* d) { return d->EndScene(); });
}

}  // namespace dx
