/*
 * Measures how fast each page transition is composed from two finished pages. Transitions sets up
 * one scene and one pair of pages, then for each kind creates a motion, renders it once so that
 * both pages lie in the pooled render targets, and times Compose alone on those textures. The cost
 * of drawing the pages themselves therefore stays out of the rates.
 */
#include "TransitionBench.h"

#include "render/dx/DxDeviceSetup.h"
#include "render/layout/LayoutEngine.h"
#include "render/motion/MotionFactory.h"
#include "render/renderers/SceneRenderer.h"
#include "render/textures/RenderResources.h"
#include "settings/CurrentSetting.h"
#include "settings/LayoutSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "support/BenchScene.h"
#include "support/Stopwatch.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr double kTransitionRunSeconds = 2.0;

// Pages of 4 × 3 cells: the first page and the second.
struct CPages
{
    // 24 targets fill exactly two pages of 12. The row count below and the start index of the
    // second page depend on this, so a change to one of them or to the view size calls for a look
    // at the others.
    CPages() : targets(ThumbnailTargets(24))
    {
        fvt::CLayoutRequest request;
        request.viewSize = {kWidth, kHeight};
        request.rows = 3;
        fvt::CLayoutParam param;
        param.Calc(fvt::CLayoutSetting(), request);
        const auto engine = param.CreateLayoutEngine();
        first = engine->CreatePageLayout(param, targets, 0, false);
        second = engine->CreatePageLayout(param, targets, 12, false);
        fvt::CLayoutParam::PlaceImages(*first);
        fvt::CLayoutParam::PlaceImages(*second);
    }

    fvt::CTargets targets;
    fvt::CLayoutPtr first;
    fvt::CLayoutPtr second;
};

void Transitions(dx::CDeviceState& state, dx::CRenderResources& resources, HWND window)
{
    // Published before the scene and the renderer are built and shared by all kinds; the scope
    // outlives both.
    CSetting setting;
    CCurrentSettingScope published(setting);
    fvt::CSettingManager manager;
    CBenchScene scene(state, resources, window, {kWidth, kHeight});
    fvt::CSceneRenderer renderer(scene);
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
        // A fresh motion for each kind, so no progress or other state carries over from the one
        // before.
        const auto motion = std::dynamic_pointer_cast<fvt::CMotionPage>(fvt::CreateMotion(scene, kind.value, false));
        motion->m_from = pages.first;
        motion->m_to = pages.second;
        // The first frame draws both pages into the pooled targets.
        BenchFrame(device, [&] { motion->Render(scene, renderer); });
        // Slot 0 holds the old page and slot 1 the new one. They are fetched after the Render
        // call, which fills them; the composing below only reads them.
        dx::TexturePool& pool = resources.GetRenderTargets();
        const dx::CTexture& oldPage = pool.Get(device, 0, scene.GetBackBufferFormat(), kWidth, kHeight, 1);
        const dx::CTexture& newPage = pool.Get(device, 1, scene.GetBackBufferFormat(), kWidth, kHeight, 1);
        int frame = 0;
        const double rate = StepsPerSecond(kTransitionRunSeconds, [&] {
            // Steps through 0.00 to 0.99 and starts again, so frame 250 is drawn at 0.50. The rate
            // thus averages over the whole course of the transition, whatever number of frames
            // fits into the time.
            motion->m_progress = (frame++ % 100) / 100.0;
            BenchFrame(device, [&] { motion->Compose(scene, renderer, oldPage, newPage); });
        });
        std::printf("transition %-10s %d x %d: %7.1f frames/s\n", kind.name, kWidth, kHeight, rate);
    }
}

}  // namespace

int RunTransitionBench()
{
    return RunOnBenchDevice({kWidth, kHeight}, Transitions);
}
