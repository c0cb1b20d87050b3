#pragma once

// Checks shared by our bitmap sources' GetSize, GetResolution and CopyPixels
// (private to imaging).

#include <wincodec.h>

namespace wic {

// Hands out the size, or E_INVALIDARG for a missing out-parameter.
inline HRESULT ReportSize(UINT* width, UINT* height, UINT w, UINT h)
{
    if (!width || !height)
        return E_INVALIDARG;
    *width = w;
    *height = h;
    return S_OK;
}

// Hands out the resolution, or E_INVALIDARG for a missing out-parameter.
inline HRESULT ReportResolution(double* dpiX, double* dpiY, double x, double y)
{
    if (!dpiX || !dpiY)
        return E_INVALIDARG;
    *dpiX = x;
    *dpiY = y;
    return S_OK;
}

// The requested rectangle, or the whole image for none; E_INVALIDARG when it
// reaches outside width x height. widthLimit lets 1-bit rows be read up to
// the end of their last byte.
inline HRESULT ResolveRect(const WICRect* rect, UINT width, UINT height, WICRect& area, UINT widthLimit = 0)
{
    if (!rect) {
        area = {0, 0, static_cast<INT>(width), static_cast<INT>(height)};
        return S_OK;
    }
    const ULONGLONG maxWidth = widthLimit > width ? widthLimit : width;
    if (rect->X < 0 || rect->Y < 0 || rect->Width < 0 || rect->Height < 0 ||
        static_cast<ULONGLONG>(rect->X) + static_cast<ULONGLONG>(rect->Width) > maxWidth ||
        static_cast<ULONGLONG>(rect->Y) + static_cast<ULONGLONG>(rect->Height) > height)
        return E_INVALIDARG;
    area = *rect;
    return S_OK;
}

// Bytes of one output row of the area.
inline ULONGLONG RowBytes(const WICRect& area, UINT bitsPerPixel)
{
    return (static_cast<ULONGLONG>(area.Width) * bitsPerPixel + 7) / 8;
}

// E_INVALIDARG unless the buffer holds the area's rows at the stride.
inline HRESULT CheckBuffer(const WICRect& area, UINT bitsPerPixel, UINT stride, UINT bufferSize, const BYTE* buffer)
{
    if (area.Width == 0 || area.Height == 0)
        return S_OK;
    if (!buffer)
        return E_INVALIDARG;
    const ULONGLONG rowBytes = RowBytes(area, bitsPerPixel);
    if (stride < rowBytes && area.Height > 1)
        return E_INVALIDARG;
    const ULONGLONG needed = rowBytes + static_cast<ULONGLONG>(stride) * static_cast<ULONGLONG>(area.Height - 1);
    return bufferSize < needed ? E_INVALIDARG : S_OK;
}

}  // namespace wic
