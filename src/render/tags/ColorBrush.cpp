/*
 * Prepares one ARGB colour for GDI+ and for the device; OpaqueArgb turns COLORREF 0x00983F04 into
 * 0xFF043F98.
 */
#include "render/tags/ColorBrush.h"

namespace fvt {

CColorBrush::CColorBrush(const dx::DeviceHandle& device, UINT32 argb) : m_brush(Gdiplus::Color(argb))
{
    m_texture.CreateSolid(device, argb);
}

UINT32 OpaqueArgb(COLORREF color)
{
    return 0xFF000000u | (static_cast<UINT32>(GetRValue(color)) << 16) | (static_cast<UINT32>(GetGValue(color)) << 8) |
           GetBValue(color);
}

}  // namespace fvt
