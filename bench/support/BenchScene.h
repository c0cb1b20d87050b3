#pragma once

#include "document/Target.h"
#include "document/TargetTextureRange.h"
#include "imaging/Img.h"
#include "imaging/ImgInfo.h"
#include "render/dx/DxDeviceSetup.h"
#include "render/layout/Layout.h"
#include "render/dx/DxInit.h"
#include "render/textures/RenderResources.h"
#include "render/renderers/Renderer.h"
#include "foundation/Exception.h"
#include "foundation/StartupGlobals.h"
#include "imaging/WicFactory.h"

#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <functional>
#include <memory>

// The view as the renderers see it in the benchmarks: a hidden window's
// device with a back buffer of the given size.
class CBenchScene : public fvt::CScene
{
public:
    CBenchScene(dx::CDeviceState& state, dx::CRenderResources& resources, HWND window, SIZE size)
        : m_state(state), m_resources(resources), m_window(window), m_size(size)
    {
    }
    const dx::DeviceHandle& GetDevice() const override { return m_state.m_device; }
    SIZE GetBackBufferSize() const override { return m_size; }
    D3DFORMAT GetBackBufferFormat() const override { return m_state.m_params.BackBufferFormat; }
    dx::CRenderResources& GetRenderResources() const override { return m_resources; }
    HWND GetWindow() const override { return m_window; }
    RECT GetClientRect() const override { return {0, 0, m_size.cx, m_size.cy}; }
    int GetDpi() const override { return 96; }
    fvt::CTargetTextureRange& GetTextureRange() const override { return m_range; }
    std::shared_ptr<fvt::CTarget> GetFocusedTarget() const override { return m_focused; }
    std::shared_ptr<fvt::CLayout> GetCurrentLayout() const override { return m_layout; }

    fvt::CTargetPtr m_focused;
    fvt::CLayoutPtr m_layout;

private:
    dx::CDeviceState& m_state;
    dx::CRenderResources& m_resources;
    HWND m_window;
    SIZE m_size;
    mutable fvt::CTargetTextureRange m_range;
};

// One frame of the view: the frame state, the drawing, the present.
template <class TDraw>
void BenchFrame(const dx::DeviceHandle& device, TDraw draw)
{
    dx::CSceneScope scene;
    dx::BeginFrame(device, scene);
    draw();
    scene.End();
    dx::Present(device);
}

// Targets as finished loads leave them: a 2048 x 1536 image with a 256 x
// 192 thumbnail of colour bands, different for each; every third one
// selected, numbered in order.
inline fvt::CTargets ThumbnailTargets(int count)
{
    fvt::CTargets targets;
    for (int i = 0; i < count; ++i) {
        auto image = std::make_shared<CImg>(ImgFormat::RGB24, 256, 192);
        image->AllocBits();
        for (int y = 0; y < image->m_h; ++y) {
            BYTE* row = image->m_bits.data() + static_cast<size_t>(y) * image->GetStride();
            for (int x = 0; x < image->m_w; ++x) {
                row[x * 3 + 0] = static_cast<BYTE>(x + i * 40);
                row[x * 3 + 1] = static_cast<BYTE>(y * 2 + i * 7);
                row[x * 3 + 2] = static_cast<BYTE>((x + y) / 2 + i * 90);
            }
        }
        auto target = std::make_shared<fvt::CTarget>();
        auto info = std::make_shared<CImgInfo>();
        info->m_width = 2048;
        info->m_height = 1536;
        info->m_frames = 1;
        target->m_imgCache.m_info = info;
        target->m_imgCache.ResizeFrames(1);
        target->m_imgCache.m_thumbnail.SetFrame(0, image, nullptr);
        if (i % 3 == 0)
            target->m_selectNo = i / 3;
        targets.push_back(target);
    }
    return targets;
}

// Starts what the renderers need (GDI+, COM for WIC's pictures, the
// foundation's tables, Direct3D), makes a hidden window's device with a back
// buffer of the size and runs the body on it; an error is printed. Returns
// the program's exit code.
inline int RunOnBenchDevice(SIZE size,
                            const std::function<void(dx::CDeviceState&, dx::CRenderResources&, HWND)>& body)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::fwprintf(stderr, L"GDI+ does not start\n");
        return 1;
    }
    ::CoInitialize(nullptr);
    int result = 0;
    try {
        CStartupGlobals globals{kFoundationGlobals};
        wic::CreateImagingFactory();
        {
            dx::CInit init(dx::INIT_D3D9);
            init.Require(dx::INIT_D3D9);
            HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, size.cx, size.cy, nullptr, nullptr,
                                            nullptr, nullptr);
            {
                dx::CRenderResources resources;
                dx::CDeviceState state;
                state.m_backBufferWidth = size.cx;
                state.m_backBufferHeight = size.cy;
                dx::CreateWindowDevice(state, window, resources);
                body(state, resources, window);
                resources.ReleaseDeviceObjects();
            }
            ::DestroyWindow(window);
        }
        wic::ReleaseImagingFactory();
    } catch (const my::CException& e) {
        std::fwprintf(stderr, L"%ls\n", e.m_text.c_str());
        result = 1;
    }
    ::CoUninitialize();
    Gdiplus::GdiplusShutdown(token);
    return result;
}
