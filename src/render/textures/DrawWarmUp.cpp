#include "render/textures/DrawWarmUp.h"

#include "imaging/Img.h"
#include "render/dx/DxDeviceSetup.h"
#include "render/textures/TextureQuad.h"

#include <cstring>

namespace dx {

namespace {

void MakeBlank(const DeviceHandle& device, CTexture& texture, ImgFormat format)
{
    CImg image(format, 3, 3);
    image.AllocBits();
    texture.CreateFromImg(device, image, 1);
}

// The quad in a buffer of its own: drawn from memory instead, each draw
// would first wait for Direct3D's thread to take the vertices.
bool FillQuad(const DeviceHandle& device, ATL::CComPtr<IDirect3DVertexBuffer9>& buffer)
{
    CColorVertex quad[4];
    PlaceQuad(quad, RECT{0, 0, 1, 1}, 1.0f, 1.0f, FLIP_NONE);
    for (CColorVertex& vertex : quad)
        vertex.color = 0xFFFFFFFF;
    void* bits = nullptr;
    if (FAILED(device->CreateVertexBuffer(sizeof(quad), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kColorVertexFvf,
                                          D3DPOOL_DEFAULT, &buffer, nullptr)) ||
        FAILED(buffer->Lock(0, sizeof(quad), &bits, D3DLOCK_DISCARD)))
        return false;
    std::memcpy(bits, quad, sizeof(quad));
    return SUCCEEDED(buffer->Unlock());
}

}  // namespace

QueryHandle WarmUpDrawing(const DeviceHandle& device)
{
    // Everything is filled before the first draw: a fill waits for
    // Direct3D's thread, which that draw keeps busy.
    CTexture textures[2];
    MakeBlank(device, textures[0], ImgFormat::RGB24);
    MakeBlank(device, textures[1], ImgFormat::RGBA32);
    ATL::CComPtr<IDirect3DVertexBuffer9> quad;
    if (!FillQuad(device, quad))
        return {};
    CSceneScope scene;
    BeginFrame(device, scene);
    SetFVF(device, kColorVertexFvf);
    device->SetStreamSource(0, quad, 0, sizeof(CColorVertex));
    for (const CTexture& texture : textures) {
        texture.Set(device, 0);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
    device->SetStreamSource(0, nullptr, 0, 0);
    SetTexture(device, 0, nullptr);
    scene.End();
    return IssueEvent(device);
}

}  // namespace dx
