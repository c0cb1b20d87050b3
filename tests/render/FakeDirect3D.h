/*
 * Puts a scripted CreateDevice in front of a real IDirect3D9, so a test can make chosen attempts
 * fail while the adapter and capability queries still get real answers. Each CreateDevice call
 * records the flags it was given, and the number of calls recorded so far picks the answer. A test
 * fills the answers first and reads the flags afterwards.
 */
#pragma once

#include <d3d9.h>

#include <vector>

namespace fvt_test {

// An IDirect3D9 over the real one whose CreateDevice answers from a script:
// the real device cannot be made to refuse a vertex-processing mode here.
// Lives on the stack; its count is never used to delete it.
class CFakeDirect3D : public IDirect3D9
{
public:
    // Keeps the pointer without a reference of its own, so the real object must outlive the fake.
    explicit CFakeDirect3D(IDirect3D9* real) : m_real(real) {}

    // Answers per CreateDevice call in order; a success makes the real device.
    std::vector<HRESULT> m_answers;
    // Its size is also the position in the script: a second script needs this cleared as well as
    // new answers.
    std::vector<DWORD> m_flagsAsked;

    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The fixed counts let smart pointers add and release references without the count ever
    // reaching zero.
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(RegisterSoftwareDevice)(void* init) override { return m_real->RegisterSoftwareDevice(init); }
    STDMETHOD_(UINT, GetAdapterCount)() override { return m_real->GetAdapterCount(); }
    STDMETHOD(GetAdapterIdentifier)(UINT a, DWORD f, D3DADAPTER_IDENTIFIER9* id) override
    {
        return m_real->GetAdapterIdentifier(a, f, id);
    }
    STDMETHOD_(UINT, GetAdapterModeCount)(UINT a, D3DFORMAT f) override { return m_real->GetAdapterModeCount(a, f); }
    STDMETHOD(EnumAdapterModes)(UINT a, D3DFORMAT f, UINT m, D3DDISPLAYMODE* mode) override
    {
        return m_real->EnumAdapterModes(a, f, m, mode);
    }
    STDMETHOD(GetAdapterDisplayMode)(UINT a, D3DDISPLAYMODE* mode) override
    {
        return m_real->GetAdapterDisplayMode(a, mode);
    }
    STDMETHOD(CheckDeviceType)(UINT a, D3DDEVTYPE t, D3DFORMAT d, D3DFORMAT b, WINBOOL w) override
    {
        return m_real->CheckDeviceType(a, t, d, b, w);
    }
    STDMETHOD(CheckDeviceFormat)(UINT a, D3DDEVTYPE t, D3DFORMAT af, DWORD u, D3DRESOURCETYPE r,
                                 D3DFORMAT f) override
    {
        return m_real->CheckDeviceFormat(a, t, af, u, r, f);
    }
    STDMETHOD(CheckDeviceMultiSampleType)(UINT a, D3DDEVTYPE t, D3DFORMAT f, WINBOOL w, D3DMULTISAMPLE_TYPE m,
                                          DWORD* q) override
    {
        return m_real->CheckDeviceMultiSampleType(a, t, f, w, m, q);
    }
    STDMETHOD(CheckDepthStencilMatch)(UINT a, D3DDEVTYPE t, D3DFORMAT af, D3DFORMAT r, D3DFORMAT d) override
    {
        return m_real->CheckDepthStencilMatch(a, t, af, r, d);
    }
    STDMETHOD(CheckDeviceFormatConversion)(UINT a, D3DDEVTYPE t, D3DFORMAT s, D3DFORMAT d) override
    {
        return m_real->CheckDeviceFormatConversion(a, t, s, d);
    }
    STDMETHOD(GetDeviceCaps)(UINT a, D3DDEVTYPE t, D3DCAPS9* caps) override { return m_real->GetDeviceCaps(a, t, caps); }
    STDMETHOD_(HMONITOR, GetAdapterMonitor)(UINT a) override { return m_real->GetAdapterMonitor(a); }
    STDMETHOD(CreateDevice)(UINT a, D3DDEVTYPE t, HWND focus, DWORD flags, D3DPRESENT_PARAMETERS* params,
                            IDirect3DDevice9** device) override
    {
        // With {D3DERR_NOTAVAILABLE, D3D_OK} the first call fails, the second makes a device and a
        // third gets E_FAIL. The size must be read before the flags are pushed, or the first call
        // would take the second answer.
        const HRESULT answer = m_flagsAsked.size() < m_answers.size() ? m_answers[m_flagsAsked.size()] : E_FAIL;
        m_flagsAsked.push_back(flags);
        if (FAILED(answer))
            return answer;
        return m_real->CreateDevice(a, t, focus, flags, params, device);
    }

private:
    IDirect3D9* m_real;
};

}  // namespace fvt_test
