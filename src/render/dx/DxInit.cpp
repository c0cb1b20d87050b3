#include "render/dx/DxInit.h"

#include "foundation/ErrorGuard.h"
#include "foundation/StepTrace.h"
#include "foundation/Thread.h"
#include "render/dx/DxException.h"
#include "resources/strings/render.h"

#include <string>

namespace dx {

// The thread that makes the object, at normal priority: the start-up waits
// for it.
class CInit::CMaking : public CWorkerThread
{
public:
    CMaking() { m_handle.m_priority = THREAD_PRIORITY_NORMAL; }
    unsigned Execute() override
    {
        const CTracedStep step("Direct3DCreate9");
        m_d3d = ::Direct3DCreate9(D3D_SDK_VERSION);
        return 0;
    }

    IDirect3D9* m_d3d = nullptr;
};

namespace {

// Only the user-interface thread creates and uses the holder.
CInit* g_published = nullptr;

constexpr int kDefinedFlagBits = 1;

}  // namespace

CInit::CInit(int flags, Making making) : m_previous(g_published)
{
    g_published = this;
    if (!(flags & INIT_D3D9))
        return;
    if (making == Making::Meanwhile) {
        m_meanwhile = true;
        m_making = std::make_unique<CMaking>();
        if (m_making->Start())
            return;
        m_making.reset();
    }
    m_d3d.Attach(::Direct3DCreate9(D3D_SDK_VERSION));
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

bool CInit::IsObjectPending()
{
    return g_published && g_published->IsMaking();
}

bool CInit::IsStartUpHolder()
{
    return g_published && g_published->m_meanwhile;
}

bool CInit::IsMaking() const
{
    return m_awaited || (m_making && m_making->IsRunning());
}

// The making thread's windows, destroyed as it ends, may send to this
// thread's windows: the wait answers them. A handler it runs may use the
// object again (a prompt's modal loop, a window sized): that nested use
// gets what exists and sees the object pending, while the thread stays
// with the outer wait, which alone closes it.
void CInit::WaitMade() const
{
    if (!m_making)
        return;
    const std::unique_ptr<CMaking> making = std::move(m_making);
    m_awaited = true;
    WaitAnsweringSentMessages(*making, making->GetThreadHandle());
    m_awaited = false;
    m_d3d.Attach(making->m_d3d);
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
