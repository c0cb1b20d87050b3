#include "GridBench.h"

#include "foundation/Exception.h"
#include "foundation/StartupGlobals.h"
#include "imaging/Img.h"
#include "imaging/ImgInfo.h"
#include "imaging/WicFactory.h"
#include "render/DxDeviceSetup.h"
#include "render/DxInit.h"
#include "render/LayoutEngine.h"
#include "render/RenderResources.h"
#include "render/SceneRenderer.h"
#include "document/TargetTextureRange.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "support/Stopwatch.h"

#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr double kRunSeconds = 3.0;

// The view as the renderers see it: a hidden window's device.
class CBenchScene : public fvt::CScene
{
public:
    CBenchScene(dx::CDeviceState& state, HWND window, dx::CRenderResources& resources)
        : m_state(state), m_window(window), m_resources(resources)
    {
    }
    const dx::DeviceHandle& GetDevice() const override { return m_state.m_device; }
    SIZE GetBackBufferSize() const override { return {kWidth, kHeight}; }
    D3DFORMAT GetBackBufferFormat() const override { return m_state.m_params.BackBufferFormat; }
    dx::CRenderResources& GetRenderResources() const override { return m_resources; }
    HWND GetWindow() const override { return m_window; }
    RECT GetClientRect() const override { return {0, 0, kWidth, kHeight}; }
    int GetDpi() const override { return 96; }
    fvt::CTargetTextureRange& GetTextureRange() const override { return m_range; }
    std::shared_ptr<fvt::CTarget> GetFocusedTarget() const override { return m_focused; }
    std::shared_ptr<fvt::CLayout> GetCurrentLayout() const override { return m_layout; }
    fvt::IMsgBand* GetMsgBand() const override { return nullptr; }

    fvt::CTargetPtr m_focused;
    fvt::CLayoutPtr m_layout;

private:
    dx::CDeviceState& m_state;
    HWND m_window;
    dx::CRenderResources& m_resources;
    mutable fvt::CTargetTextureRange m_range;
};

// A 256 x 192 thumbnail of smooth colour bands, different for each seed.
std::shared_ptr<CImg> Thumbnail(int seed)
{
    auto image = std::make_shared<CImg>(ImgFormat::RGB24, 256, 192);
    image->AllocBits();
    for (int y = 0; y < image->m_h; ++y) {
        BYTE* row = image->m_bits.data() + static_cast<size_t>(y) * image->GetStride();
        for (int x = 0; x < image->m_w; ++x) {
            row[x * 3 + 0] = static_cast<BYTE>(x + seed * 40);
            row[x * 3 + 1] = static_cast<BYTE>(y * 2 + seed * 7);
            row[x * 3 + 2] = static_cast<BYTE>((x + y) / 2 + seed * 90);
        }
    }
    return image;
}

fvt::CTargets Targets(int count)
{
    fvt::CTargets targets;
    for (int i = 0; i < count; ++i) {
        auto target = std::make_shared<fvt::CTarget>();
        auto info = std::make_shared<CImgInfo>();
        info->m_width = 2048;
        info->m_height = 1536;
        info->m_frames = 1;
        target->m_imgCache.m_info = info;
        target->m_imgCache.ResizeFrames(1);
        target->m_imgCache.m_thumbnail.SetFrame(0, Thumbnail(i), nullptr);
        // Every third one selected, numbered in order.
        if (i % 3 == 0)
            target->m_selectNo = i / 3;
        targets.push_back(target);
    }
    return targets;
}

fvt::CLayoutPtr Page(const fvt::CTargets& targets)
{
    // The fewest rows whose page holds every target.
    fvt::CLayoutRequest request;
    request.viewSize = {kWidth, kHeight};
    fvt::CLayoutParam param;
    for (request.rows = 1;; ++request.rows) {
        param.Calc(fvt::CLayoutSetting(), request);
        if (param.m_cols * param.m_rows >= static_cast<int>(targets.size()) || param.m_cols == 0)
            break;
    }
    fvt::CLayoutPtr layout = param.CreateLayoutEngine()->CreatePageLayout(param, targets, 0, false);
    fvt::CLayoutParam::PlaceImages(*layout);
    return layout;
}

double DrawFrame(fvt::CSceneRenderer& renderer, CBenchScene& scene, const fvt::CLayout& layout)
{
    CStopwatch watch;
    dx::CSceneScope frame;
    dx::BeginFrame(scene.GetDevice(), frame);
    renderer.Draw(scene, layout, true);
    frame.End();
    dx::Present(scene.GetDevice());
    return watch.Seconds();
}

void Measure(dx::CDeviceState& state, HWND window, dx::CRenderResources& resources, int count)
{
    CSetting setting;
    CCurrentSettingScope current(setting);
    fvt::CSettingManager manager;
    CBenchScene scene(state, window, resources);
    const fvt::CTargets targets = Targets(count);
    scene.m_layout = Page(targets);
    scene.m_focused = targets.front();
    fvt::CSceneRenderer renderer(scene);
    const double first = DrawFrame(renderer, scene, *scene.m_layout);
    int frames = 0;
    CStopwatch watch;
    while (watch.Seconds() < kRunSeconds) {
        DrawFrame(renderer, scene, *scene.m_layout);
        ++frames;
    }
    const double seconds = watch.Seconds();
    std::printf("grid of %d thumbnails at %d x %d (%zu cells, %d rows; no tags yet)\n", count, kWidth, kHeight,
                scene.m_layout->m_cells.size(), scene.m_layout->m_rows);
    std::printf("first frame (with uploads): %8.2f ms\n", first * 1000);
    std::printf("steady frames: %8.1f frames/s %8.2f ms/frame (%d frames)\n", frames / seconds,
                seconds * 1000 / frames, frames);
}

}  // namespace

int RunGridBench(int count)
{
    if (count < 1 || count > 10000) {
        std::fwprintf(stderr, L"render grid: the count must lie between 1 and 10000\n");
        return 2;
    }
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::fwprintf(stderr, L"render grid: GDI+ does not start\n");
        return 1;
    }
    // WIC, which loads the program's pictures, needs COM.
    ::CoInitialize(nullptr);
    int result = 0;
    try {
        CStartupGlobals globals({kFoundationGlobals});
        wic::CreateImagingFactory();
        {
            dx::CInit init(dx::INIT_D3D9);
            init.Require(dx::INIT_D3D9);
            HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                            nullptr, nullptr);
            {
                dx::CRenderResources resources;
                dx::CDeviceState state;
                dx::CreateWindowDevice(state, window, resources);
                Measure(state, window, resources, count);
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
