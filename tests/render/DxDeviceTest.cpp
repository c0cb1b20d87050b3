#include "FakeDirect3D.h"
#include "GpuFixture.h"
#include "render/dx/DxException.h"
#include "render/dx/DxInit.h"
#include "render/dx/DxWindow.h"
#include "resources/strings/render.h"
#include "support/MessagePump.h"
#include "support/Screenshot.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fvt_test::CGpu;

class CPopupDeviceWindow;
using CPopupDeviceBase = dx::CWindowImpl<CPopupDeviceWindow, ATL::CWindowW, ATL::CWinTraits<WS_POPUP, 0>>;

// A device window of its own: a popup, its device made for its client size.
class CPopupDeviceWindow : public CPopupDeviceBase
{
public:
    BEGIN_MSG_MAP(CPopupDeviceWindow)
        CHAIN_MSG_MAP(CPopupDeviceBase)
    END_MSG_MAP()

    ~CPopupDeviceWindow() override
    {
        if (IsWindow())
            DestroyWindow();
    }
    void ResetDevice()
    {
        ++m_creations;
        dx::BuildPresentParameters(m_state, m_hWnd, m_state.m_params);
        dx::CreateDevice(m_state.m_device, m_state.m_params, m_state.m_behaviourFlags);
    }
    void PrepareDevice(SIZE size)
    {
        RECT client{};
        GetClientRect(&client);
        m_preparedAtWidths.push_back(client.right);
        if (m_failPreparing)
            throw dx::CException(IDS_D3D_FAILED_RESET_D3D_DEVICE, E_FAIL);
        dx::ResetWindowDevice(m_state, m_hWnd, CGpu::Get().Resources(), size);
        m_state.m_device->Clear(0, nullptr, D3DCLEAR_TARGET, m_preparedColor, 1.0f, 0);
    }
    void DrawScene() { m_drawnWidths.push_back(GetPresentSize().cx); }
    // Windows by default: the size is there when the call returns.
    bool IsOnWineX11() const { return m_onWineX11; }
    bool IsSizedByWindowManager() const { return m_sizedByWindowManager; }

    int m_creations = 0;
    bool m_failPreparing = false;
    bool m_onWineX11 = false;
    bool m_sizedByWindowManager = false;
    D3DCOLOR m_preparedColor = D3DCOLOR_XRGB(0, 0, 0);
    std::vector<LONG> m_preparedAtWidths;
    std::vector<LONG> m_drawnWidths;
};

// While start-up still makes the object a device window goes on without a
// device, and shows no error, until the object is there.
TEST(DxDevice, AWindowMadeWhileTheObjectIsMadeGetsItsDeviceOnceItIs)
{
    CGpu::Get();
    const dx::CInit init(dx::INIT_D3D9, dx::Making::Meanwhile);
    CPopupDeviceWindow window;
    RECT rect{0, 0, 48, 32};
    ASSERT_TRUE(window.Create(nullptr, rect));
    if (!window.GetDeviceHandle()) {
        EXPECT_EQ(window.m_creations, 0) << "nothing waits for the object";
        EXPECT_EQ(window.GetDeviceError().m_id, 0u);
        EXPECT_TRUE(window.IsAwaitingObject()) << "the view lays out from its client size meanwhile";
    }
    ASSERT_TRUE(fvt_test::PollUntil([&] { return window.GetDeviceHandle() != nullptr; }));
    EXPECT_FALSE(window.IsAwaitingObject());
    EXPECT_EQ(window.m_creations, 1);
    EXPECT_EQ(window.GetPresentSize().cx, 48);
    fvt_test::PumpMessages();
    EXPECT_EQ(window.m_creations, 1) << "the wait ended with the object";
}

// Shown, a device window draws once; what it draws after is the test's.
void ShowAndWaitForTheFirstDraw(CPopupDeviceWindow& window)
{
    window.ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(fvt_test::PollUntil([&] { return !window.m_drawnWidths.empty(); }));
}

// A size change is drawn before it returns, from the frame of the present
// size stretched over the new area: a reset per step of a dragged window
// edge left the view steps behind and the new area black. Once the size has
// rested the device takes it; a hidden window takes it at once.
TEST(DxDevice, ASizeChangeDrawsAtOnceAndResetsOnceTheSizeRests)
{
    CGpu::Get();
    CPopupDeviceWindow window;
    RECT rect{0, 0, 48, 32};
    ASSERT_TRUE(window.Create(nullptr, rect));
    window.SetWindowPos(nullptr, 0, 0, 56, 36, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_EQ(window.m_creations, 2) << "hidden: nothing to show meanwhile";
    ASSERT_NO_FATAL_FAILURE(ShowAndWaitForTheFirstDraw(window));

    window.m_drawnWidths.clear();
    window.SetWindowPos(nullptr, 0, 0, 64, 40, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    window.SetWindowPos(nullptr, 0, 0, 72, 44, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_EQ(window.m_drawnWidths, (std::vector<LONG>{56, 56}));
    EXPECT_EQ(window.m_creations, 2) << "no reset while the size moves";
    ASSERT_TRUE(fvt_test::PollUntil([&] { return window.m_creations == 3; }));
    EXPECT_EQ(window.GetPresentSize().cx, 72);
    EXPECT_EQ(window.m_drawnWidths.back(), 72);
    fvt_test::PumpMessages();
    EXPECT_EQ(window.m_creations, 3) << "one reset for the run";
}

// A size the window is about to take is readied while the window keeps its
// size and shows nothing new; the change itself then only draws. A failed
// preparation leaves the change its own reset.
TEST(DxDevice, AComingSizeIsPreparedBeforeTheWindowTakesIt)
{
    CGpu::Get();
    CPopupDeviceWindow window;
    RECT rect{0, 0, 48, 32};
    ASSERT_TRUE(window.Create(nullptr, rect));
    ASSERT_NO_FATAL_FAILURE(ShowAndWaitForTheFirstDraw(window));
    window.m_drawnWidths.clear();

    window.PrepareClientSize({48, 32});
    EXPECT_TRUE(window.m_preparedAtWidths.empty()) << "the present size needs nothing";

    window.PrepareClientSize({64, 40});
    EXPECT_EQ(window.m_preparedAtWidths, (std::vector<LONG>{48}));
    EXPECT_EQ(window.GetPresentSize().cx, 64);
    EXPECT_EQ(window.GetPresentSize().cy, 40);
    EXPECT_TRUE(window.m_drawnWidths.empty()) << "nothing shown before the window changes";
    window.SetWindowPos(nullptr, 0, 0, 64, 40, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_EQ(window.m_drawnWidths, (std::vector<LONG>{64}));
    EXPECT_EQ(window.m_creations, 1) << "no second reset";

    window.m_failPreparing = true;
    window.m_drawnWidths.clear();
    window.PrepareClientSize({80, 50});
    window.SetWindowPos(nullptr, 0, 0, 80, 50, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    ASSERT_TRUE(fvt_test::PollUntil([&] { return window.m_creations == 2; }));
    EXPECT_EQ(window.m_drawnWidths.back(), 80);
}

// Where a grown window shows its new area only once the platform exposes it
// (Wine, whose window manager applies the size after the call), the grown
// frame waits for that exposure: a present before it showed the new frame
// cut to the old area. The paints the change asked for show nothing; the
// exposure's paint shows the frame; without one the frame shows a while
// later. A shrinking change draws at once.
TEST(DxDevice, AGrownPreparedFrameWaitsForTheExposureOfItsNewArea)
{
    CGpu::Get();
    CPopupDeviceWindow window;
    window.m_onWineX11 = true;
    RECT rect{0, 0, 48, 32};
    ASSERT_TRUE(window.Create(nullptr, rect));
    ASSERT_NO_FATAL_FAILURE(ShowAndWaitForTheFirstDraw(window));
    auto paintNow = [&](const RECT* area) {
        window.InvalidateRect(area, FALSE);
        window.UpdateWindow();
    };
    window.m_drawnWidths.clear();

    window.PrepareClientSize({64, 40});
    window.SetWindowPos(nullptr, 0, 0, 64, 40, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    paintNow(nullptr);
    EXPECT_TRUE(window.m_drawnWidths.empty()) << "shown before the new area was exposed";
    window.OnPreparedSizeTaken();
    const RECT grown{48, 0, 64, 40};
    paintNow(&grown);
    EXPECT_EQ(window.m_drawnWidths, (std::vector<LONG>{64}));

    window.m_drawnWidths.clear();
    window.PrepareClientSize({80, 50});
    window.SetWindowPos(nullptr, 0, 0, 80, 50, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    paintNow(nullptr);
    EXPECT_TRUE(window.m_drawnWidths.empty());
    ASSERT_TRUE(fvt_test::PollUntil([&] { return !window.m_drawnWidths.empty(); })) << "never shown";
    EXPECT_EQ(window.m_drawnWidths.front(), 80);

    window.m_drawnWidths.clear();
    window.PrepareClientSize({40, 30});
    window.SetWindowPos(nullptr, 0, 0, 40, 30, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_EQ(window.m_drawnWidths, (std::vector<LONG>{40})) << "a shrinking change waits for nothing";
    EXPECT_EQ(window.m_creations, 1) << "no reset of its own";
}

// A window manager shrinks a window a moment after the call, long before
// the change reaches the device window: until the frame of the new size was
// drawn the window showed its last frame cut to the new size. Where a window
// manager sizes the window, the prepared frame of a shrinking change shows at
// once, unstretched, where the change puts it; elsewhere, and for a growing
// change, the window shows nothing new until it takes the size.
TEST(DxDevice, AShrinkingPreparedFrameShowsAtOnceWhereAWindowManagerSizesTheWindow)
{
    CGpu::Get();
    constexpr uint32_t kPrepared = 0x30C050;
    const struct {
        bool sizedByWindowManager;
        SIZE size;
        bool shown;
    } cases[] = {
        {true, {40, 24}, true},
        {false, {40, 24}, false},
        {true, {72, 24}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sized by a window manager " << c.sizedByWindowManager << ", width "
                                        << c.size.cx);
        CPopupDeviceWindow window;
        window.m_sizedByWindowManager = c.sizedByWindowManager;
        window.m_preparedColor = D3DCOLOR_XRGB(0x30, 0xC0, 0x50);
        RECT rect{100, 100, 164, 140};
        ASSERT_TRUE(window.Create(nullptr, rect));
        ASSERT_NO_FATAL_FAILURE(ShowAndWaitForTheFirstDraw(window));

        window.PrepareClientSize(c.size, {8, 6});
        const fvt_test::CPixels shown = fvt_test::CaptureClient(window);
        if (c.shown) {
            EXPECT_PIXEL(shown, 8, 6, kPrepared);
            EXPECT_PIXEL(shown, 47, 29, kPrepared);
            EXPECT_NE(shown.At(4, 3), kPrepared) << "placed at the origin";
            EXPECT_NE(shown.At(52, 20), kPrepared) << "not stretched over the window";
        } else {
            EXPECT_NE(shown.At(20, 15), kPrepared) << "shown before the window took the size";
        }
    }
}

TEST(DxDevice, PresentParametersOfTheRealDevice)
{
    CGpu& gpu = CGpu::Get();
    const D3DPRESENT_PARAMETERS& p = gpu.State().m_params;
    D3DDISPLAYMODE mode = {};
    dx::GetAdapterDisplayMode(0, mode);
    EXPECT_EQ(p.BackBufferFormat, mode.Format);
    EXPECT_EQ(p.BackBufferCount, 1u);
    EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(p.MultiSampleQuality, 0u);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(p.hDeviceWindow, gpu.Window());
    EXPECT_TRUE(p.Windowed);
    EXPECT_TRUE(p.EnableAutoDepthStencil);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(p.PresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_DEFAULT));
    // Direct3D wrote the client size back.
    RECT client = {};
    ::GetClientRect(gpu.Window(), &client);
    EXPECT_EQ(p.BackBufferWidth, static_cast<UINT>(client.right));
    EXPECT_EQ(p.BackBufferHeight, static_cast<UINT>(client.bottom));
    EXPECT_EQ(gpu.State().m_behaviourFlags, static_cast<DWORD>(D3DCREATE_HARDWARE_VERTEXPROCESSING));
    EXPECT_GE(gpu.State().m_caps.PixelShaderVersion, D3DPS_VERSION(2, 0));
}

TEST(DxDevice, SoftwareVertexProcessingWhenHardwareFails)
{
    CGpu& gpu = CGpu::Get();
    fvt_test::CFakeDirect3D fake(dx::CInit::GetD3D());
    dx::CInit init(0);
    init.Attach(&fake);

    fake.m_answers = {D3DERR_NOTAVAILABLE, D3D_OK};
    D3DPRESENT_PARAMETERS params = gpu.State().m_params;
    dx::DeviceHandle device;
    DWORD flags = 0;
    dx::CreateDevice(device, params, flags);
    EXPECT_NE(device, nullptr);
    EXPECT_EQ(flags, static_cast<DWORD>(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
    ASSERT_EQ(fake.m_flagsAsked.size(), 2u);
    EXPECT_EQ(fake.m_flagsAsked[0], static_cast<DWORD>(D3DCREATE_HARDWARE_VERTEXPROCESSING));

    // Both failing: the message carries the second attempt's code, and the
    // handle is left empty.
    fake.m_flagsAsked.clear();
    fake.m_answers = {D3DERR_NOTAVAILABLE, D3DERR_OUTOFVIDEOMEMORY};
    HRESULT hr = S_OK;
    EXPECT_EQ(fvt_test::ThrownId([&] { dx::CreateDevice(device, params, flags); }, &hr),
              IDS_D3D_FAILED_CREATE_D3D_DEVICE);
    EXPECT_EQ(hr, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(device, nullptr);

    // Without the object the device reports the object's own error.
    init.Attach(nullptr);
    EXPECT_EQ(fvt_test::ThrownId([&] { dx::CreateDevice(device, params, flags); }), IDS_D3D_FAILED_INITIALIZE_D3D9);
}

TEST(DxDevice, ResetNeedsThePoolReleased)
{
    CGpu& gpu = CGpu::Get();
    dx::CDeviceState& state = gpu.State();
    dx::TexturePool& pool = gpu.Resources().GetRenderTargets();
    pool.Get(state.m_device, 0, D3DFMT_A8R8G8B8, 32, 32, 1);
    // The window's reset releases the pool first.
    ASSERT_TRUE(dx::ResetWindowDevice(state, gpu.Window(), gpu.Resources()));
    EXPECT_EQ(pool.GetSize(), 0u);

    // A pooled target still held elsewhere keeps the default pool busy.
    dx::CTexture held = pool.Get(state.m_device, 1, D3DFMT_A8R8G8B8, 32, 32, 1);
    pool.Release();
    HRESULT hr = S_OK;
    EXPECT_EQ(fvt_test::ThrownId([&] { dx::ResetDevice(state.m_device, state.m_params); }, &hr),
              IDS_D3D_FAILED_RESET_D3D_DEVICE);
    EXPECT_TRUE(FAILED(hr));
    held.Release();
    EXPECT_NO_THROW(dx::ResetWindowDevice(state, gpu.Window(), gpu.Resources()));
    EXPECT_TRUE(dx::IsDeviceOk(state.m_device));
}

// Pages of a transition, a filter's scene image or a shader left bound by the
// last drawing: nothing stays bound when the device is reset.
TEST(DxDevice, AResetUnbindsEveryStageAndThePixelShaderFirst)
{
    CGpu& gpu = CGpu::Get();
    const dx::DeviceHandle& device = gpu.Device();
    dx::TexturePool& pool = gpu.Resources().GetRenderTargets();
    const DWORD stages[] = {0, 1, dx::kSamplerStages - 1};
    for (const DWORD stage : stages)
        pool.Get(device, stage, D3DFMT_A8R8G8B8, 16, 16, 1).Set(device, stage);
    dx::SetPixelShader(device, gpu.Resources().GetShader(dx::CRenderResources::SHADER_WIPE));

    dx::PrepareReset(device, gpu.Resources());
    for (DWORD stage = 0; stage < dx::kSamplerStages; ++stage) {
        ATL::CComPtr<IDirect3DBaseTexture9> texture;
        ASSERT_EQ(device->GetTexture(stage, &texture), D3D_OK);
        EXPECT_EQ(texture, nullptr) << "stage " << stage;
    }
    ATL::CComPtr<IDirect3DPixelShader9> shader;
    ASSERT_EQ(device->GetPixelShader(&shader), D3D_OK);
    EXPECT_EQ(shader, nullptr);
    EXPECT_EQ(pool.GetSize(), 0u);

    for (const DWORD stage : stages)
        pool.Get(device, stage, D3DFMT_A8R8G8B8, 16, 16, 1).Set(device, stage);
    EXPECT_NO_THROW(dx::ResetWindowDevice(gpu.State(), gpu.Window(), gpu.Resources()));
    EXPECT_TRUE(dx::IsDeviceOk(device));
}

TEST(DxDevice, NoResetWhileTheClientAreaIsEmpty)
{
    CGpu& gpu = CGpu::Get();
    HWND empty = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(empty, nullptr);
    dx::TexturePool& pool = gpu.Resources().GetRenderTargets();
    pool.Get(gpu.Device(), 0, D3DFMT_A8R8G8B8, 16, 16, 1);
    EXPECT_FALSE(dx::ResetWindowDevice(gpu.State(), empty, gpu.Resources()));
    ASSERT_NE(pool.GetItem(0), nullptr);
    EXPECT_FALSE(pool.GetItem(0)->m_texture.IsEmpty());
    pool.Release();
    ::DestroyWindow(empty);
}

TEST(DxDevice, SceneScopeEndsOnce)
{
    const dx::DeviceHandle& device = CGpu::Get().Device();
    {
        dx::CSceneScope scope;
        scope.Begin(device);
        EXPECT_TRUE(scope.IsActive());
        scope.End();
        EXPECT_FALSE(scope.IsActive());
        // A second EndScene would fail; this one is not made.
        EXPECT_NO_THROW(scope.End());
    }
    // Leaving by an exception ends the scene: a new one can begin.
    try {
        dx::CSceneScope scope;
        scope.Begin(device);
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    dx::CSceneScope again;
    EXPECT_NO_THROW(again.Begin(device));
    EXPECT_NO_THROW(again.End());
    // A scene that is not begun cannot end: Direct3D refuses, the layer says so.
    EXPECT_EQ(fvt_test::ThrownId([&] { dx::Check(device->EndScene(), IDS_D3D_FAILED_END_SCENE); }),
              IDS_D3D_FAILED_END_SCENE);
}

}  // namespace
