#include "TransitionBench.h"

#include "document/TargetTextureRange.h"
#include "foundation/Exception.h"
#include "foundation/StartupGlobals.h"
#include "imaging/WicFactory.h"
#include "render/DxDeviceSetup.h"
#include "render/DxInit.h"
#include "render/LayoutEngine.h"
#include "render/MotionFactory.h"
#include "render/RenderResources.h"
#include "settings/CurrentSetting.h"
#include "settings/LayoutSetting.h"
#include "settings/Setting.h"
#include "support/FlatRenderer.h"
#include "support/Stopwatch.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr double kRunSeconds = 2.0;

class CBenchScene : public fvt::CScene
{
public:
    CBenchScene(dx::CDeviceState& state, dx::CRenderResources& resources, HWND window)
        : m_state(state), m_resources(resources), m_window(window)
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

private:
    dx::CDeviceState& m_state;
    dx::CRenderResources& m_resources;
    HWND m_window;
    mutable fvt::CTargetTextureRange m_range;
};

// One frame of the view: the frame state, the drawing, the present.
template <class TDraw>
void Frame(const dx::DeviceHandle& device, TDraw draw)
{
    dx::CSceneScope scene;
    dx::BeginFrame(device, scene);
    draw();
    scene.End();
    dx::Present(device);
}

// Pages of 4 × 3 cells: the first page and the second.
struct CPages
{
    CPages()
    {
        for (int i = 0; i < 24; ++i)
            targets.push_back(std::make_shared<fvt::CTarget>());
        fvt::CLayoutRequest request;
        request.viewSize = {kWidth, kHeight};
        request.rows = 3;
        fvt::CLayoutParam param;
        param.Calc(fvt::CLayoutSetting(), request);
        const auto engine = param.CreateLayoutEngine();
        first = engine->CreatePageLayout(param, targets, 0, false);
        second = engine->CreatePageLayout(param, targets, 12, false);
    }

    fvt::CTargets targets;
    fvt::CLayoutPtr first;
    fvt::CLayoutPtr second;
};

void Transitions(dx::CDeviceState& state, dx::CRenderResources& resources, HWND window)
{
    CSetting setting;
    CCurrentSettingScope published(setting);
    CBenchScene scene(state, resources, window);
    CFlatRenderer renderer;
    const CPages pages;
    const dx::DeviceHandle& device = state.m_device;
    const struct
    {
        const char* name;
        int value;
    } kinds[] = {{"Overlap", fvt::TRANSITION_OVERLAP},        {"Fade", fvt::TRANSITION_FADE},
                 {"CustomFade", fvt::TRANSITION_CUSTOM_FADE}, {"Scroll", fvt::TRANSITION_SCROLL},
                 {"Wipe", fvt::TRANSITION_WIPE},              {"MonoFade", fvt::TRANSITION_MONO_FADE},
                 {"RippleFade", fvt::TRANSITION_RIPPLE_FADE}};
    for (const auto& kind : kinds) {
        const auto motion = std::dynamic_pointer_cast<fvt::CMotionPage>(fvt::CreateMotion(scene, kind.value, false));
        motion->m_from = pages.first;
        motion->m_to = pages.second;
        // The first frame draws both pages into the pooled targets.
        Frame(device, [&] { motion->Render(scene, renderer); });
        dx::TexturePool& pool = resources.GetRenderTargets();
        const dx::CTexture& oldPage = pool.Get(device, 0, scene.GetBackBufferFormat(), kWidth, kHeight, 1);
        const dx::CTexture& newPage = pool.Get(device, 1, scene.GetBackBufferFormat(), kWidth, kHeight, 1);
        int frame = 0;
        const double rate = StepsPerSecond(kRunSeconds, [&] {
            motion->m_progress = (frame++ % 100) / 100.0;
            Frame(device, [&] { motion->Compose(scene, renderer, oldPage, newPage); });
        });
        std::printf("transition %-10s %d x %d: %7.1f frames/s\n", kind.name, kWidth, kHeight, rate);
    }
}

}  // namespace

int RunTransitionBench()
{
    try {
        CStartupGlobals globals{kFoundationGlobals};
        ::CoInitialize(nullptr);
        wic::CreateImagingFactory();
        dx::CInit init(dx::INIT_D3D9);
        init.Require(dx::INIT_D3D9);
        HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                        nullptr, nullptr);
        {
            dx::CRenderResources resources;
            dx::CDeviceState state;
            state.m_backBufferWidth = kWidth;
            state.m_backBufferHeight = kHeight;
            dx::CreateWindowDevice(state, window, resources);
            Transitions(state, resources, window);
            resources.ReleaseDeviceObjects();
        }
        ::DestroyWindow(window);
        wic::ReleaseImagingFactory();
        ::CoUninitialize();
    } catch (const my::CException& e) {
        std::fwprintf(stderr, L"%ls\n", e.m_text.c_str());
        return 1;
    }
    return 0;
}
