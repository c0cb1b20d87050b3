/*
 * Provides a bitmap source that flips and rotates, using the platform's rotator where that works
 * and its own pixel copy where it does not. CopyPixels tries the platform first; an E_NOTIMPL
 * answer switches the object to its own path for good. That path loads the whole source into
 * memory once and then looks up the source pixel for each output pixel. Init must succeed before
 * any other method is used, since it stores both sources and the size that the coordinate
 * arithmetic rests on.
 */
#include "imaging/WicFlipRotator.h"

#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"
#include "imaging/OrientedRows.h"
#include "imaging/WicPixelFormat.h"
#include "imaging/WicRect.h"

#include <cstring>
#include <vector>

namespace wic {
namespace {

using ATL::CComPtr;

class CFlipRotateSourceBase : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IWICBitmapSource
{
public:
    BEGIN_COM_MAP(CFlipRotateSourceBase)
    COM_INTERFACE_ENTRY(IWICBitmapSource)
    END_COM_MAP()

    HRESULT Init(IWICBitmapSource* source, IWICBitmapFlipRotator* platform, WICBitmapTransformOptions options)
    {
        // Both pointers are counted references, so the caller may release its own after Init.
        m_source = source;
        m_platform = platform;
        m_options = options;
        return source->GetSize(&m_srcWidth, &m_srcHeight);
    }

    STDMETHOD(GetSize)(UINT* width, UINT* height) override
    {
        // A quarter turn swaps the sides: a 3 by 2 source reports 2 by 3.
        return Turns() ? ReportSize(width, height, m_srcHeight, m_srcWidth)
                       : ReportSize(width, height, m_srcWidth, m_srcHeight);
    }

    // Moving pixels changes neither their format nor their palette, so both come from the source.
    // Resolution is left to the platform rotator.
    STDMETHOD(GetPixelFormat)(WICPixelFormatGUID* format) override { return m_source->GetPixelFormat(format); }
    STDMETHOD(GetResolution)(double* dpiX, double* dpiY) override { return m_platform->GetResolution(dpiX, dpiY); }
    STDMETHOD(CopyPalette)(IWICPalette* palette) override { return m_source->CopyPalette(palette); }

    STDMETHOD(CopyPixels)(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override
    {
        if (!m_ownCopy) {
            const HRESULT hr = m_platform->CopyPixels(rect, stride, bufferSize, buffer);
            // Only E_NOTIMPL leads to the fallback; success and other errors go straight to the
            // caller.
            if (hr != E_NOTIMPL)
                return hr;
            m_ownCopy = true;
        }
        return CopyOwn(rect, stride, bufferSize, buffer);
    }

private:
    bool Turns() const { return IsQuarterTurn(m_options); }

    HRESULT LoadSource()
    {
        // A filled buffer marks the source as loaded, so later calls for other rectangles reuse
        // it.
        if (!m_pixels.empty())
            return S_OK;
        GUID format = {};
        HRESULT hr = m_source->GetPixelFormat(&format);
        if (FAILED(hr))
            return hr;
        WicPixelFormatInfo info;
        info.Classify(format);
        // The copy addresses pixels by whole bytes, so a depth such as 1 bit per pixel is refused.
        if (info.bitsPerPixel == 0 || info.bitsPerPixel % 8 != 0)
            return E_NOTIMPL;
        m_pixelBytes = static_cast<UINT>(info.bitsPerPixel / 8);
        m_srcStride = m_srcWidth * m_pixelBytes;
        // Reads into a local buffer and swaps it in only on success. A failed read thus leaves
        // m_pixels empty, and the next call tries again.
        std::vector<BYTE> pixels(static_cast<size_t>(m_srcStride) * m_srcHeight);
        hr = m_source->CopyPixels(nullptr, m_srcStride, static_cast<UINT>(pixels.size()), pixels.data());
        if (SUCCEEDED(hr))
            m_pixels.swap(pixels);
        return hr;
    }

    // Source pixel of the output pixel (x, y): undo the rotation, then the flips.
    const BYTE* SourcePixel(UINT x, UINT y) const
    {
        UINT fx = x;
        UINT fy = y;
        // The low two bits hold the rotation and the flips are separate bits. For a 3 by 2 source
        // turned by 90 degrees, output (0, 0) gives fx = 0 and fy = 2 - 1 - 0 = 1, the bottom left
        // pixel. With a horizontal flip as well, fx becomes 3 - 1 - 0 = 2.
        switch (m_options & 3) {
        case WICBitmapTransformRotate90:
            fx = y;
            fy = m_srcHeight - 1 - x;
            break;
        case WICBitmapTransformRotate180:
            fx = m_srcWidth - 1 - x;
            fy = m_srcHeight - 1 - y;
            break;
        case WICBitmapTransformRotate270:
            fx = m_srcWidth - 1 - y;
            fy = x;
            break;
        default:
            break;
        }
        if (m_options & WICBitmapTransformFlipHorizontal)
            fx = m_srcWidth - 1 - fx;
        if (m_options & WICBitmapTransformFlipVertical)
            fy = m_srcHeight - 1 - fy;
        return &m_pixels[static_cast<size_t>(fy) * m_srcStride + static_cast<size_t>(fx) * m_pixelBytes];
    }

    HRESULT CopyOwn(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer)
    {
        UINT width = 0;
        UINT height = 0;
        // The rectangle is given in output coordinates, so it is resolved against the turned size,
        // not the source's.
        GetSize(&width, &height);
        WICRect area = {};
        HRESULT hr = ResolveRect(rect, width, height, area);
        if (SUCCEEDED(hr))
            hr = LoadSource();
        // Must follow LoadSource, which sets m_pixelBytes.
        if (SUCCEEDED(hr))
            hr = CheckBuffer(area, m_pixelBytes * 8, stride, bufferSize, buffer);
        if (FAILED(hr))
            return hr;
        for (INT row = 0; row < area.Height; ++row, buffer += stride) {
            BYTE* out = buffer;
            for (INT col = 0; col < area.Width; ++col, out += m_pixelBytes)
                std::memcpy(out, SourcePixel(area.X + col, area.Y + row), m_pixelBytes);
        }
        return S_OK;
    }

    CComPtr<IWICBitmapSource> m_source;
    CComPtr<IWICBitmapFlipRotator> m_platform;
    WICBitmapTransformOptions m_options = WICBitmapTransformRotate0;
    UINT m_srcWidth = 0;
    UINT m_srcHeight = 0;
    bool m_ownCopy = false;
    UINT m_pixelBytes = 0;
    UINT m_srcStride = 0;
    std::vector<BYTE> m_pixels;
};

class CFlipRotateSource : public ATL::CComObjectLocal<CFlipRotateSourceBase>
{
};

}  // namespace

HRESULT CreateFlipRotateSource(IWICBitmapSource* source, IWICBitmapFlipRotator* platform,
                               WICBitmapTransformOptions options, IWICBitmapSource** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!source || !platform)
        return E_INVALIDARG;
    CFlipRotateSource* object = nullptr;
    HRESULT hr = CFlipRotateSource::CreateInstance<CFlipRotateSource>(&object);
    if (FAILED(hr))
        return hr;
    // Holds a reference of our own across Init and QueryInterface. If either fails, the Release
    // below gives up the object and out stays null.
    object->AddRef();
    hr = object->Init(source, platform, options);
    if (SUCCEEDED(hr))
        hr = object->QueryInterface(IID_IWICBitmapSource, reinterpret_cast<void**>(out));
    object->Release();
    return hr;
}

}  // namespace wic
