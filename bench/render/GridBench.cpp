/*
 * Measures how fast a page full of thumbnails is drawn through the scene renderer. RunGridBench
 * checks the count and has a device made, on which Measure builds a scene, lays all targets out on
 * one page and draws it repeatedly. The first frame is timed apart from the rest because it also
 * uploads the textures.
 */
#include "GridBench.h"

#include "render/dx/DxDeviceSetup.h"
#include "render/layout/LayoutEngine.h"
#include "render/renderers/SceneRenderer.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "support/BenchScene.h"
#include "support/Stopwatch.h"

#include <cstdio>

namespace {

constexpr int kGridWidth = 1280;
constexpr int kGridHeight = 1024;
constexpr double kGridRunSeconds = 3.0;

fvt::CLayoutPtr Page(const fvt::CTargets& targets)
{
    // The fewest rows whose page holds every target.
    fvt::CLayoutRequest request;
    request.viewSize = {kGridWidth, kGridHeight};
    fvt::CLayoutParam param;
    // Adds rows until columns times rows reaches the number of targets: if 8 rows gave 10 columns,
    // their 80 cells would be too few for 100 targets and 9 rows would be tried. A layout without
    // columns ends the search, which would otherwise have no end.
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
    BenchFrame(scene.GetDevice(), [&] { renderer.Draw(scene, layout, true); });
    return watch.Seconds();
}

void Measure(dx::CDeviceState& state, HWND window, dx::CRenderResources& resources, int count)
{
    CSetting setting;
    setting.Layout.ShowInfo = true;
    CCurrentSettingScope current(setting);
    fvt::CSettingManager manager;
    CBenchScene scene(state, resources, window, {kGridWidth, kGridHeight});
    const fvt::CTargets targets = ThumbnailTargets(count);
    scene.m_layout = Page(targets);
    scene.m_focused = targets.front();
    fvt::CSceneRenderer renderer(scene);
    // Must come before the steady run, whose rate would otherwise include the uploads.
    const double first = DrawFrame(renderer, scene, *scene.m_layout);
    const double rate = StepsPerSecond(kGridRunSeconds, [&] { DrawFrame(renderer, scene, *scene.m_layout); });
    std::printf("grid of %d thumbnails at %d x %d (%zu cells, %d rows), with tags and selection marks\n", count,
                kGridWidth, kGridHeight, scene.m_layout->m_cells.size(), scene.m_layout->m_rows);
    std::printf("first frame (with uploads): %8.2f ms\n", first * 1000);
    // The rate turned round: 50 frames/s are 20 ms per frame.
    std::printf("steady frames: %8.1f frames/s %8.2f ms/frame\n", rate, 1000 / rate);
}

}  // namespace

int RunGridBench(int count)
{
    // Measure takes the first target as the focused one, so at least one is needed.
    if (count < 1 || count > 10000) {
        std::fwprintf(stderr, L"render grid: the count must lie between 1 and 10000\n");
        return 2;
    }
    return RunOnBenchDevice({kGridWidth, kGridHeight}, [count](dx::CDeviceState& state, dx::CRenderResources& resources,
                                                       HWND window) { Measure(state, window, resources, count); });
}
