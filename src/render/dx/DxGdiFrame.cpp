#include "render/dx/DxGdiFrame.h"

#include "render/dx/DxWindow.h"

namespace dx {

namespace {

// Paints a surface of the back buffer's size and format with GDI and copies
// it into the back buffer; false when the device cannot.
bool CopyGdiPicture(const DeviceHandle& device, const std::function<void(HDC, const RECT&)>& paint)
{
    SurfaceHandle back;
    D3DSURFACE_DESC desc{};
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) || FAILED(back->GetDesc(&desc)))
        return false;
    SurfaceHandle picture;
    if (FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_DEFAULT, &picture,
                                                  nullptr)))
        return false;
    HDC dc = nullptr;
    if (FAILED(picture->GetDC(&dc)))
        return false;
    paint(dc, RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)});
    if (FAILED(picture->ReleaseDC(dc)))
        return false;
    return SUCCEEDED(device->StretchRect(picture, nullptr, back, nullptr, D3DTEXF_NONE));
}

}  // namespace

void PresentGdiFrame(const DeviceHandle& device, D3DCOLOR background,
                     const std::function<void(HDC dc, const RECT& rect)>& paint)
{
    Clear(device, D3DCLEAR_TARGET, background, 1.0f, 0);
    CopyGdiPicture(device, paint);
    PresentChecked(device);
}

}  // namespace dx
