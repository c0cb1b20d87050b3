#include "DeviceFloor.h"

#include <d3d9.h>

#include <cstring>

namespace {

struct Vertex
{
    float x, y, z, rhw, u, v;
};
constexpr DWORD kVertexFormat = D3DFVF_XYZRHW | D3DFVF_TEX1;
constexpr UINT kTextureSize = 256;

IDirect3DDevice9* CreateDevice(HWND window)
{
    IDirect3D9* direct3d = ::Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct3d)
        return nullptr;
    D3DPRESENT_PARAMETERS parameters{};
    parameters.Windowed = TRUE;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.BackBufferFormat = D3DFMT_UNKNOWN;
    parameters.hDeviceWindow = window;
    IDirect3DDevice9* device = nullptr;
    direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters,
                           &device);
    direct3d->Release();
    return device;
}

// A grey texture, as a thumbnail's upload leaves it.
IDirect3DTexture9* CreateTexture(IDirect3DDevice9* device)
{
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(kTextureSize, kTextureSize, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture,
                                     nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
        for (UINT y = 0; y < kTextureSize; ++y)
            std::memset(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, 0x80, kTextureSize * 4);
        texture->UnlockRect(0);
    }
    return texture;
}

IDirect3DVertexBuffer9* CreateQuad(IDirect3DDevice9* device)
{
    const float size = static_cast<float>(kTextureSize);
    const Vertex quad[] = {{0, 0, 0, 1, 0, 0}, {size, 0, 0, 1, 1, 0}, {0, size, 0, 1, 0, 1}, {size, size, 0, 1, 1, 1}};
    IDirect3DVertexBuffer9* buffer = nullptr;
    void* bytes = nullptr;
    if (FAILED(device->CreateVertexBuffer(sizeof(quad), D3DUSAGE_WRITEONLY, kVertexFormat, D3DPOOL_MANAGED, &buffer,
                                          nullptr)))
        return nullptr;
    if (SUCCEEDED(buffer->Lock(0, 0, &bytes, 0))) {
        std::memcpy(bytes, quad, sizeof(quad));
        buffer->Unlock();
    }
    return buffer;
}

void Draw(IDirect3DDevice9* device, IDirect3DTexture9* texture, IDirect3DVertexBuffer9* quad, D3DCOLOR background)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
    if (SUCCEEDED(device->BeginScene())) {
        device->SetFVF(kVertexFormat);
        device->SetTexture(0, texture);
        device->SetStreamSource(0, quad, 0, sizeof(Vertex));
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        device->EndScene();
    }
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

bool PresentThroughDevice(HWND window, DWORD background)
{
    // Made once and kept for the process's life, as a viewer keeps its device.
    static IDirect3DDevice9* const device = CreateDevice(window);
    if (!device)
        return false;
    static IDirect3DTexture9* const texture = CreateTexture(device);
    static IDirect3DVertexBuffer9* const quad = CreateQuad(device);
    if (!texture || !quad)
        return false;
    Draw(device, texture, quad, background);
    return true;
}
