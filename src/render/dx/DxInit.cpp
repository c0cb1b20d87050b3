#include "render/dx/DxInit.h"

#include "foundation/ErrorGuard.h"
#include "render/dx/DxException.h"
#include "resources/strings/render.h"

#include <string>

namespace dx {

namespace {

// Only the user-interface thread creates and uses the holder.
CInit* g_published = nullptr;

constexpr int kDefinedFlagBits = 1;

}  // namespace

CInit::CInit(int flags) : m_previous(g_published)
{
    g_published = this;
    if (flags & INIT_D3D9)
        m_making = std::async(std::launch::async, [] { return ::Direct3DCreate9(D3D_SDK_VERSION); });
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

void CInit::WaitMade() const
{
    if (m_making.valid())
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
