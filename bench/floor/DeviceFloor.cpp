/*
 * Draws a cleared back buffer and a textured quad through Direct3D 9, either to fill a window or
 * to time frames and device resets. Both public functions build a device, a texture and a vertex
 * buffer with the same helpers and hand them to Draw. PresentThroughDevice keeps its three objects
 * in statics for later calls, while MeasureResizes makes its own. The measurements follow each
 * Draw with Finish, so that a time covers the queued work and not just the calls. Texture and quad
 * lie in the managed pool, which lets them outlive a reset without being made again.
 */
#include "DeviceFloor.h"

#include <d3d9.h>

#include "support/Stopwatch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The fields have to follow the order kVertexFormat declares: position, rhw, then one pair of
// texture coordinates. The size, 24 bytes, is also the stride given to SetStreamSource.
struct Vertex
{
    float x, y, z, rhw, u, v;
};
// XYZRHW positions are already in pixels, so no matrices are set and the quad covers 256 by 256
// pixels of the back buffer whatever its size.
constexpr DWORD kVertexFormat = D3DFVF_XYZRHW | D3DFVF_TEX1;
constexpr UINT kTextureSize = 256;

// A windowed back buffer of the client size: a reset with these follows the
// window's new size.
D3DPRESENT_PARAMETERS WindowedParameters(HWND window)
{
    // Width and height stay 0, which makes Direct3D take them from the client area of
    // hDeviceWindow; the unknown format takes that of the display mode.
    D3DPRESENT_PARAMETERS parameters{};
    parameters.Windowed = TRUE;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.BackBufferFormat = D3DFMT_UNKNOWN;
    parameters.hDeviceWindow = window;
    return parameters;
}

IDirect3DDevice9* CreateDevice(HWND window)
{
    IDirect3D9* direct3d = ::Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct3d)
        return nullptr;
    D3DPRESENT_PARAMETERS parameters = WindowedParameters(window);
    IDirect3DDevice9* device = nullptr;
    // On failure device stays null, which is what the callers test for.
    direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters,
                           &device);
    // The device holds its own reference to the Direct3D object, so this one can go.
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
        // Filled row by row because Pitch may be larger than the 1024 bytes of a row's pixels.
        for (UINT y = 0; y < kTextureSize; ++y)
            std::memset(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, 0x80, kTextureSize * 4);
        texture->UnlockRect(0);
    }
    return texture;
}

IDirect3DVertexBuffer9* CreateQuad(IDirect3DDevice9* device)
{
    const float size = static_cast<float>(kTextureSize);
    // The corners run top left, top right, bottom left, bottom right. As a strip they make two
    // triangles, from corners 0, 1, 2 and 1, 2, 3.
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

// Waits until the device has carried out what was queued: Wine draws and
// presents on a thread of its own.
void Finish(IDirect3DDevice9* device)
{
    // The event is signalled once the device has passed the end mark. The flush flag sends the
    // queued commands off; without it the loop could wait for work that was never submitted. Any
    // result other than S_FALSE, errors included, ends the loop. Where event queries are not
    // supported, the function returns without waiting.
    IDirect3DQuery9* query = nullptr;
    if (FAILED(device->CreateQuery(D3DQUERYTYPE_EVENT, &query)))
        return;
    query->Issue(D3DISSUE_END);
    while (query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE)
        ::Sleep(0);
    query->Release();
}

// Sorts its own copy, so the caller's order is kept. For an even count it takes the upper of the
// two middle values: of 20 values, the eleventh.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double Milliseconds(const CStopwatch& watch)
{
    return watch.Seconds() * 1000.0;
}

}  // namespace

bool PresentThroughDevice(HWND window, DWORD background)
{
    // Made once and kept for the process's life, as a viewer keeps its device.
    static IDirect3DDevice9* const device = CreateDevice(window);
    if (!device)
        return false;
    // Initialised only after the device test, because the helpers call through the device pointer.
    // Like the device, these are tried once: a failure on the first call is kept for later ones.
    static IDirect3DTexture9* const texture = CreateTexture(device);
    static IDirect3DVertexBuffer9* const quad = CreateQuad(device);
    if (!texture || !quad)
        return false;
    Draw(device, texture, quad, background);
    return true;
}

// Makes the window a step larger or smaller, as one step of a dragged edge,
// out and back by turns.
void StepSize(HWND window, int round)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    // Even rounds add 64 pixels, odd ones take them off, so the window is back at its size after
    // every pair of rounds.
    const int step = round % 2 ? -64 : 64;
    ::SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left + step, rect.bottom - rect.top + step,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool MeasureResizes(HWND window, int rounds)
{
    IDirect3DDevice9* const device = CreateDevice(window);
    IDirect3DTexture9* const texture = device ? CreateTexture(device) : nullptr;
    IDirect3DVertexBuffer9* const quad = device ? CreateQuad(device) : nullptr;
    if (!texture || !quad)
        return false;
    // An untimed frame first, so that the cost of first use stays out of the steady figures.
    Draw(device, texture, quad, 0xFFFFFFFF);
    Finish(device);
    std::vector<double> steady, stretched, reset, first;
    for (int round = 0; round < rounds; ++round) {
        const CStopwatch watch;
        Draw(device, texture, quad, round % 2 ? 0xFFFFFFFF : 0xFF808080);
        Finish(device);
        steady.push_back(Milliseconds(watch));
    }
    // The back buffer kept: each frame is stretched onto the new size.
    for (int round = 0; round < rounds; ++round) {
        // The window is resized before the watch starts, so only the frame is timed.
        StepSize(window, round);
        const CStopwatch watch;
        Draw(device, texture, quad, 0xFFFFFFFF);
        Finish(device);
        stretched.push_back(Milliseconds(watch));
    }
    for (int round = 0; round < rounds; ++round) {
        StepSize(window, round);
        const CStopwatch watch;
        D3DPRESENT_PARAMETERS parameters = WindowedParameters(window);
        if (FAILED(device->Reset(&parameters)))
            return false;
        // The same watch is read again after the frame: a reset of 30 ms and a frame of 10 ms go
        // down as 30 and 40.
        reset.push_back(Milliseconds(watch));
        Draw(device, texture, quad, 0xFFFFFFFF);
        Finish(device);
        first.push_back(Milliseconds(watch));
    }
    std::printf("steady frame: %.1f ms; after a size change: without a reset (stretched) %.1f ms, reset %.1f ms, "
                "reset and first frame %.1f ms (medians of %d)\n",
                Median(steady), Median(stretched), Median(reset), Median(first), rounds);
    return true;
}
