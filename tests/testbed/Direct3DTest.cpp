#include <d3d9.h>
#include <gtest/gtest.h>

#include "support/HiddenWindow.h"
#include "support/MessagePump.h"
#include "support/Screenshot.h"

namespace {

template <class T>
struct Released
{
    T* p = nullptr;
    ~Released() { if (p) p->Release(); }
    T* operator->() const { return p; }
};

constexpr uint32_t kTeal = 0x208060;

// Clears the back buffer to one colour and presents it; both the device's
// own copy and what the screen shows must carry that colour.
TEST(Direct3D, ClearedWindowShowsTheColour)
{
    fvt_test::CHiddenWindow window({}, {40, 40, 200, 160});
    window.ShowOnTop();

    Released<IDirect3D9> d3d{::Direct3DCreate9(D3D_SDK_VERSION)};
    ASSERT_NE(d3d.p, nullptr);
    D3DPRESENT_PARAMETERS pp = {};
    pp.Windowed = TRUE;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.hDeviceWindow = window.Handle();
    Released<IDirect3DDevice9> device;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window.Handle(),
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device.p),
              D3D_OK);

    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0x20, 0x80, 0x60), 1.0f, 0), D3D_OK);

    Released<IDirect3DSurface9> back, copy;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back.p), D3D_OK);
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    ASSERT_EQ(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                  D3DPOOL_SYSTEMMEM, &copy.p, nullptr),
              D3D_OK);
    ASSERT_EQ(device->GetRenderTargetData(back.p, copy.p), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const uint32_t texel = *static_cast<const uint32_t*>(locked.pBits) & 0xFFFFFF;
    copy->UnlockRect();
    EXPECT_EQ(fvt_test::ColorText(texel), fvt_test::ColorText(kTeal));

    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The screen takes the frame a little later, and on a busy machine not
    // all at once: read until the centre and both corners show it.
    fvt_test::CPixels pixels;
    const bool shown = fvt_test::PollUntil([&] {
        pixels = fvt_test::CaptureClient(window.Handle());
        return pixels.At(80, 60) == kTeal && pixels.At(5, 5) == kTeal &&
               pixels.At(pixels.width - 5, pixels.height - 5) == kTeal;
    });
    EXPECT_TRUE(shown);
    EXPECT_PIXEL(pixels, 80, 60, kTeal);
    EXPECT_PIXEL(pixels, 5, 5, kTeal);
    EXPECT_PIXEL(pixels, pixels.width - 5, pixels.height - 5, kTeal);
}

}  // namespace
