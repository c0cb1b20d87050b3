#include "render/dx/DxInit.h"

#include "foundation/ErrorGuard.h"
#include "render/dx/DxException.h"
#include "resources/strings/render.h"

#include <chrono>
#include <string>
#include <thread>

namespace dx {

namespace {

// Only the user-interface thread creates and uses the holder.
CInit* g_published = nullptr;

constexpr int kDefinedFlagBits = 1;
constexpr DWORD kMadePollMs = 5;

}  // namespace

CInit::CInit(int flags, Making making) : m_previous(g_published)
{
    g_published = this;
    if (!(flags & INIT_D3D9))
        return;
    if (making == Making::Now) {
        m_d3d.Attach(::Direct3DCreate9(D3D_SDK_VERSION));
        return;
    }
    // The thread ends on its own: its ending destroys the windows the making
    // left, which may send to this thread's windows, and a join here would
    // not answer them.
    std::promise<IDirect3D9*> made;
    m_making = made.get_future();
    std::thread([made = std::move(made)]() mutable { made.set_value(::Direct3DCreate9(D3D_SDK_VERSION)); }).detach();
}

CInit::~CInit()
{
    WaitMade();
    if (g_published == this)
        g_published = m_previous;
}

CInit* CInit::Get()
{
    return g_published;
}

IDirect3D9* CInit::GetD3D()
{
    return g_published ? g_published->GetDirect3D() : nullptr;
}

// The making's windows may send to this thread's windows: what they send is
// answered while this thread waits.
void CInit::WaitMade() const
{
    if (!m_making.valid())
        return;
    while (m_making.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kMadePollMs, QS_SENDMESSAGE);
    }
    m_d3d.Attach(m_making.get());
}

void CInit::Attach(IDirect3D9* d3d)
{
    WaitMade();
    m_d3d = d3d;
}

IDirect3D9* CInit::GetDirect3D() const
{
    WaitMade();
    return m_d3d;
}

bool CInit::Check(int flag) const
{
    if (flag == INIT_D3D9)
        return GetDirect3D() != nullptr;
    ThrowInternalError(L"dx::CInit::Check\nunknown dx::InitFlag: " + std::to_wstring(flag));
}

void CInit::Require(int flags) const
{
    for (int i = 0; i < kDefinedFlagBits; ++i) {
        if ((flags & (1 << i)) && !Check(1 << i))
            throw CException(IDS_D3D_FAILED_INITIALIZE_D3D9 + i);
    }
}

HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE& mode)
{
    IDirect3D9* d3d = CInit::GetD3D();
    const HRESULT hr = d3d ? d3d->GetAdapterDisplayMode(adapter, &mode) : E_NOINTERFACE;
    if (FAILED(hr))
        throw CException(IDS_D3D_FAILED_GET_ADAPTER_DISPLAY_MODE, hr, std::to_wstring(adapter));
    return hr;
}

HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, BOOL windowed,
                                   D3DMULTISAMPLE_TYPE multiSample, DWORD* qualityLevels)
{
    IDirect3D9* d3d = CInit::GetD3D();
    if (!d3d)
        return E_NOINTERFACE;
    return d3d->CheckDeviceMultiSampleType(adapter, type, format, windowed, multiSample, qualityLevels);
}

}  // namespace dx
