#pragma once

#include "GpuFixture.h"
#include "render/dx/DxDevice.h"
#include "render/textures/RenderResources.h"

#include <gtest/gtest.h>

#include <d3d9.h>

namespace render_test {

// A device as Windows may report one: textures of at most t_side on a side.
// Wine's take 16384 or more, beyond any size the tests draw.
template <DWORD t_side>
HRESULT TextureLimit(IDirect3DDevice9* device, D3DCAPS9& caps)
{
    const HRESULT hr = device->GetDeviceCaps(&caps);
    caps.MaxTextureWidth = t_side;
    caps.MaxTextureHeight = t_side;
    return hr;
}

// The device's capabilities answered by caps while this lives (null: the
// device's own answer).
class CCapsStandIn
{
public:
    explicit CCapsStandIn(dx::DeviceCapsFunction caps) { dx::SetDeviceCapsFunction(caps); }
    ~CCapsStandIn() { dx::SetDeviceCapsFunction(nullptr); }
    CCapsStandIn(const CCapsStandIn&) = delete;
    CCapsStandIn& operator=(const CCapsStandIn&) = delete;
};

// Every pooled render target lies within side on both sides, or was not
// made.
inline void ExpectRenderTargetsWithin(int side)
{
    const dx::TexturePool& pool = fvt_test::CGpu::Get().Resources().GetRenderTargets();
    for (size_t i = 0; i < pool.GetSize(); ++i) {
        if (const dx::TexturePoolItem* item = pool.GetItem(i)) {
            EXPECT_LE(item->m_width, side) << "render target " << i;
            EXPECT_LE(item->m_height, side) << "render target " << i;
        }
    }
}

}  // namespace render_test
