// Texture uploads and quad drawing on a real device, the page transitions
// and a page drawn through the renderer tree.
// Usage: render upload | render transition | render grid N
#include "GridBench.h"
#include "foundation/Exception.h"
#include "imaging/Img.h"
#include "render/dx/DxDeviceSetup.h"
#include "render/dx/DxInit.h"
#include "render/textures/DxTexture.h"
#include "support/Stopwatch.h"
#include "TransitionBench.h"

#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>

namespace {

constexpr double kRunSeconds = 2.0;

// The steps per second over kRunSeconds.
double Rate(const std::function<void()>& step, const std::function<void()>& flush = [] {})
{
    return StepsPerSecond(kRunSeconds, step, flush);
}

std::unique_ptr<CImg> Frame(ImgFormat format)
{
    auto image = std::make_unique<CImg>(format, 1920, 1080);
    image->AllocBits();
    // Fills the image with changing bytes instead of one flat colour: 0, 4, 8, 13 and so on,
    // wrapped at 256 by the cast.
    for (size_t i = 0; i < image->m_bits.size(); ++i)
        image->m_bits[i] = static_cast<BYTE>(i * 31 / 7);
    return image;
}

void Uploads(const dx::DeviceHandle& device)
{
    const struct
    {
        const char* name;
        ImgFormat format;
    } formats[] = {{"RGB24", ImgFormat::RGB24}, {"RGBA32", ImgFormat::RGBA32}};
    for (const auto& f : formats) {
        const std::unique_ptr<CImg> image = Frame(f.format);
        // Megabytes of 1,000,000 bytes, so an RGBA32 frame at four bytes a pixel is about 8.3.
        // Multiplied by the uploads per second it gives the throughput.
        const double megabytes = image->m_bits.size() / 1e6;
        // The texture is local to the step, so each step pays for its creation and its release as
        // well as for the copy.
        const double fresh = Rate([&] {
            dx::CTexture texture;
            texture.CreateFromImg(device, *image, 1);
        });
        // Declared outside the step, so it outlives each one and later uploads of the same size
        // meet an existing texture.
        dx::CTexture reused;
        const double again = Rate([&] { reused.CreateFromImg(device, *image, 1); });
        std::printf("upload 1920 x 1080 %-6s  new texture: %7.1f /s %8.1f MB/s   reused texture: %7.1f /s %8.1f MB/s\n",
                    f.name, fresh, fresh * megabytes, again, again * megabytes);
    }
}

void Quads(const dx::DeviceHandle& device)
{
    const std::unique_ptr<CImg> image = std::make_unique<CImg>(ImgFormat::RGBA32, 256, 256);
    image->AllocBits();
    dx::CTexture texture;
    texture.CreateFromImg(device, *image, 1);
    constexpr int kPerFrame = 500;
    const double frames = Rate(
        [&] {
            // Direct3D 9 wants the scene ended before the frame is presented, hence the explicit
            // End instead of leaving it to the scope's destructor.
            dx::CSceneScope scene;
            dx::BeginFrame(device, scene);
            // The offsets shift the quads slightly, so they overlap heavily: quad 100 starts at
            // 36, 4. The farthest edges are 319 and 303, so each quad lies wholly inside the 640 x
            // 480 window.
            for (int i = 0; i < kPerFrame; ++i)
                texture.DrawEx(device, RECT{i % 64, i % 48, i % 64 + 256, i % 48 + 256}, 0xC0FFFFFF, i & 3);
            scene.End();
            dx::Present(device);
        });
    // One step is a whole frame, so the rate is multiplied by the quads in it.
    std::printf("quads of a 256 x 256 texture: %.0f /s (%d per presented frame)\n", frames * kPerFrame, kPerFrame);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // These two modes return early because they get their window and device from RunOnBenchDevice;
    // the ones made below serve only the upload mode.
    if (argc == 2 && std::wcscmp(argv[1], L"transition") == 0)
        return RunTransitionBench();
    if (argc == 3 && std::wcscmp(argv[1], L"grid") == 0)
        return RunGridBench(_wtoi(argv[2]));
    if (argc != 2 || std::wcscmp(argv[1], L"upload") != 0) {
        std::fwprintf(stderr, L"usage: render upload | render transition | render grid N\n");
        return 2;
    }
    try {
        dx::CInit init(dx::INIT_D3D9);
        init.Require(dx::INIT_D3D9);
        HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                                        nullptr);
        dx::CDeviceState state;
        dx::BuildPresentParameters(state, window, state.m_params);
        dx::CreateDevice(state.m_device, state.m_params, state.m_behaviourFlags);
        Uploads(state.m_device);
        Quads(state.m_device);
        // The device is released before the window it presents to is destroyed.
        state.m_device.Release();
        ::DestroyWindow(window);
    } catch (const my::CException& e) {
        std::fwprintf(stderr, L"%ls\n", e.m_text.c_str());
        return 1;
    }
    return 0;
}
