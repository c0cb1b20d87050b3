/*
 * Copies a Direct3D 9 back buffer into system memory as pixels without their top byte, either as
 * it stands or right after a draw whose present was made to fail.
 */
#include "BackBuffer.h"

#include "atl/AtlComPtr.h"
#include "render/DxWindow.h"

#include <stdexcept>

namespace view_test {

namespace {

HRESULT AnswerLost(const dx::DeviceHandle&)
{
    return D3DERR_DEVICELOST;
}

}  // namespace

fvt_test::CPixels ReadBackBuffer(const dx::DeviceHandle& device)
{
    ATL::CComPtr<IDirect3DSurface9> back, copy;
    D3DSURFACE_DESC desc = {};
    // GetRenderTargetData needs a system memory surface of the same size and format, so the copy
    // is made from the back buffer's own description.
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) || FAILED(back->GetDesc(&desc)) ||
        FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                   nullptr)) ||
        FAILED(device->GetRenderTargetData(back, copy)))
        throw std::runtime_error("cannot read the back buffer");
    D3DLOCKED_RECT locked = {};
    if (FAILED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        throw std::runtime_error("cannot lock the copy");
    fvt_test::CPixels pixels;
    pixels.width = static_cast<int>(desc.Width);
    pixels.height = static_cast<int>(desc.Height);
    for (int y = 0; y < pixels.height; ++y) {
        // Pitch counts bytes and may exceed width * 4, so rows are found through a byte pointer
        // before the cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < pixels.width; ++x)
            pixels.bits.push_back(row[x] & 0xFFFFFF);
    }
    copy->UnlockRect();
    return pixels;
}

fvt_test::CPixels DrawWithoutPresent(fvt::CMainView& view)
{
    dx::SetDeviceStatusFunction(AnswerLost);
    try {
        view.DrawScene();
    } catch (const my::CException&) {
    }
    // The replaced status answer is global and would make later draws fail too.
    dx::SetDeviceStatusFunction(nullptr);
    return ReadBackBuffer(view.GetDeviceHandle());
}

}  // namespace view_test
