#include "GpuFixture.h"

#include "render/dx/DxInit.h"

#include <cstdlib>
#include <stdexcept>

namespace fvt_test {

namespace {

LRESULT CALLBACK DeviceWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND CreateDeviceWindow()
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &DeviceWindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FotivaRenderTestDevice";
    ::RegisterClassExW(&wc);
    // Never shown: the tests draw into render targets and read those back.
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 128, 128, nullptr, nullptr,
                                    wc.hInstance, nullptr);
    if (!window)
        throw std::runtime_error("cannot create the device window");
    return window;
}

std::unique_ptr<CGpu> g_gpu;

}  // namespace

CGpu& CGpu::Get()
{
    if (!g_gpu)
        g_gpu = std::make_unique<CGpu>();
    return *g_gpu;
}

void CGpu::Drop()
{
    g_gpu.reset();
}

CGpu::CGpu() : m_window(CreateDeviceWindow()), m_resources(std::make_unique<dx::CRenderResources>())
{
    dx::CreateWindowDevice(m_state, m_window, *m_resources);
}

CGpu::~CGpu()
{
    m_resources.reset();
    m_state.m_device.Release();
    ::DestroyWindow(m_window);
}

CGpuTarget::CGpuTarget()
{
    const dx::DeviceHandle& device = Device();
    m_target.Create(device, D3DFMT_A8R8G8B8, kSize, kSize, 1, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
    dx::GetRenderTarget(m_saved, device, 0);
    dx::SurfaceHandle surface;
    m_target.GetSurface(surface, 0);
    dx::SetRenderTarget(surface, device, 0);
    dx::BeginFrame(device, m_scene);
}

CGpuTarget::~CGpuTarget()
{
    m_scene.End();
    Device()->SetTexture(0, nullptr);
    Device()->SetPixelShader(nullptr);
    Device()->SetRenderTarget(0, m_saved);
}

CPixels CGpuTarget::ReadBack()
{
    m_scene.End();
    const dx::DeviceHandle& device = Device();
    dx::SurfaceHandle surface, copy;
    m_target.GetSurface(surface, 0);
    if (FAILED(device->CreateOffscreenPlainSurface(kSize, kSize, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr)) ||
        FAILED(device->GetRenderTargetData(surface, copy)))
        throw std::runtime_error("cannot read the render target back");
    D3DLOCKED_RECT locked = {};
    if (FAILED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        throw std::runtime_error("cannot lock the copy");
    CPixels pixels;
    pixels.width = kSize;
    pixels.height = kSize;
    pixels.bits.resize(static_cast<size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
        std::copy(row, row + kSize, pixels.bits.begin() + static_cast<size_t>(y) * kSize);
    }
    copy->UnlockRect();
    return pixels;
}

bool ColorNear(uint32_t a, uint32_t b, int tol)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tol)
            return false;
    }
    return true;
}

}  // namespace fvt_test
