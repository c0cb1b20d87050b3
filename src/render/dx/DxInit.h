#pragma once

#include "atl/AtlComPtr.h"

#include <d3d9.h>

#include <memory>

namespace dx {

// What CInit must provide: only the Direct3D 9 object exists.
enum InitFlag : int { INIT_D3D9 = 1 };

// When the holder makes its object: at once, or on a thread of its own while
// the caller goes on (start-up: the making loads the whole graphics stack,
// over half a second, and the windows are made meanwhile).
enum class Making { Now, Meanwhile };

// Holder of the process's Direct3D 9 object. Start-up owns one; while it
// lives it is the published holder through which the device functions
// reach the object. A second holder (a test's) is published over the first
// and hands the place back when it goes. Every use of an object made
// meanwhile waits for it.
class CInit
{
public:
    explicit CInit(int flags, Making making = Making::Now);
    ~CInit();
    CInit(const CInit&) = delete;
    CInit& operator=(const CInit&) = delete;

    // The published holder, or null.
    static CInit* Get();
    // The published holder's object, or null.
    static IDirect3D9* GetD3D();
    // Whether the published holder's object is still being made: what must
    // not wait for it asks first.
    static bool IsObjectPending();
    // Whether the published holder is start-up's (the one that makes its
    // object meanwhile).
    static bool IsStartUpHolder();

    // For flag 1: whether the object exists; any other flag is an internal
    // error (IDS_INTERNAL_ERROR).
    bool Check(int flag) const;
    // Raises IDS_D3D_FAILED_INITIALIZE_D3D9 + bit for every set bit whose
    // Check fails.
    void Require(int flags) const;

    // Replaces the object (a fake one in tests).
    void Attach(IDirect3D9* d3d);
    IDirect3D9* GetDirect3D() const;

private:
    void WaitMade() const;
    bool IsMaking() const;

    class CMaking;
    mutable std::unique_ptr<CMaking> m_making;
    // Set while WaitMade waits for the making it took out of m_making.
    mutable bool m_awaited = false;
    mutable ATL::CComPtr<IDirect3D9> m_d3d;
    CInit* m_previous = nullptr;
    bool m_meanwhile = false;
};

// IDirect3D9::GetAdapterDisplayMode of the published object:
// IDS_D3D_FAILED_GET_ADAPTER_DISPLAY_MODE with the adapter number;
// E_NOINTERFACE without an object.
HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE& mode);
// IDirect3D9::CheckDeviceMultiSampleType, unchecked; E_NOINTERFACE without
// an object.
HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, BOOL windowed,
                                   D3DMULTISAMPLE_TYPE multiSample, DWORD* qualityLevels);

}  // namespace dx
