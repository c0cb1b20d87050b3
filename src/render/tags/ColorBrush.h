#pragma once

#include "render/textures/DxTexture.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

namespace fvt {

// One ARGB colour as a GDI+ brush, for painting tag images, and as a 1 x 1
// managed texture, for drawing lines of that colour with the device. Neither
// form is premultiplied.
class CColorBrush
{
public:
    // The texture's errors (IDS_D3D_FAILED_CREATE_TEXTURE with E_HANDLE
    // without a device) leave the constructor; the GDI+ brush already made is
    // deleted then. A GDI+ failure stays in the brush's status.
    CColorBrush(const dx::DeviceHandle& device, UINT32 argb);
    CColorBrush(const CColorBrush&) = delete;
    CColorBrush& operator=(const CColorBrush&) = delete;

    const Gdiplus::SolidBrush& GetBrush() const { return m_brush; }
    const dx::CTexture& GetTexture() const { return m_texture; }

private:
    // Declared first so that the texture goes before the brush.
    Gdiplus::SolidBrush m_brush;
    dx::CTexture m_texture;
};

// The opaque ARGB colour of a COLORREF (which holds red in its low byte).
UINT32 OpaqueArgb(COLORREF color);

}  // namespace fvt
