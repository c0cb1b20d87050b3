#pragma once

#include "render/dx/DxDeviceSetup.h"
#include "render/textures/DxTexture.h"
#include "render/textures/RenderResources.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <d3d9.h>

#include <cstdint>
#include <memory>

namespace fvt_test {

// One hidden window and one device for the whole test program, made through
// the render layer the way the view makes its own, and the render resources
// with their shaders on it. Every test reuses them.
class CGpu
{
public:
    // Made on first use; the program's test environment drops it at the end.
    static CGpu& Get();
    static void Drop();

    const dx::DeviceHandle& Device() const { return m_state.m_device; }
    dx::CDeviceState& State() { return m_state; }
    HWND Window() const { return m_window; }
    dx::CRenderResources& Resources() { return *m_resources; }

    CGpu();
    ~CGpu();
    CGpu(const CGpu&) = delete;
    CGpu& operator=(const CGpu&) = delete;

private:
    HWND m_window = nullptr;
    std::unique_ptr<dx::CRenderResources> m_resources;
    dx::CDeviceState m_state;
};

// A small render target in place of the back buffer while it lives, with the
// frame state set and the scene begun; software GL is slow, so 64 x 64.
class CGpuTarget
{
public:
    static constexpr int kSize = 64;

    CGpuTarget();
    ~CGpuTarget();
    CGpuTarget(const CGpuTarget&) = delete;
    CGpuTarget& operator=(const CGpuTarget&) = delete;

    const dx::DeviceHandle& Device() const { return CGpu::Get().Device(); }
    // Ends the scene and reads the target back as 0xAARRGGBB pixels; 1:1
    // draws come back exact.
    CPixels ReadBack();

private:
    dx::CTexture m_target;
    dx::SurfaceHandle m_saved;
    dx::CSceneScope m_scene;
};

// A texture of size w x h whose texel (x, y) is colour(x, y) (0xAARRGGBB).
template <class TColor>
dx::CTexture MakeTexture(int w, int h, TColor colour)
{
    std::vector<uint32_t> texels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texels[static_cast<size_t>(y) * w + x] = colour(x, y);
    dx::CTexture texture;
    texture.Upload(CGpu::Get().Device(), reinterpret_cast<const BYTE*>(texels.data()), w * 4, 4, D3DFMT_A8R8G8B8,
                   w, h, 1);
    return texture;
}

// Whether two colours agree within tol on each of red, green and blue.
bool ColorNear(uint32_t a, uint32_t b, int tol);

}  // namespace fvt_test

// Checks a pixel against a colour, each of red, green and blue within tol (0:
// exact), naming the place and both colours on failure.
#define EXPECT_PIXEL_NEAR(pixels, x, y, rgb, tol)                                                     \
    EXPECT_TRUE(::fvt_test::ColorNear((pixels).At((x), (y)), (rgb), (tol)))                          \
        << "pixel (" << (x) << ", " << (y) << ") is " << ::testing::PrintToString(::fvt_test::ColorText((pixels).At((x), (y)))) \
        << ", expected " << ::testing::PrintToString(::fvt_test::ColorText(rgb)) << " within " << (tol)
