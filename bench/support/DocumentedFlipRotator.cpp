#include "support/DocumentedFlipRotator.h"

#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"
#include "foundation/ErrorGuard.h"
#include "imaging/WicImagingFactory.h"
#include "imaging/WicPixelFormat.h"

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <cstring>
#include <vector>

namespace {

// Shared by all rotators, which may run on several threads, hence atomic; nothing sets it back to
// 0.
std::atomic<long> g_sourceReads{0};

// Keeps no pixels between calls, so asking twice for the same rectangle reads the source twice.
class CDocumentedFlipRotator : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IWICBitmapFlipRotator
{
public:
    BEGIN_COM_MAP(CDocumentedFlipRotator)
    COM_INTERFACE_ENTRY(IWICBitmapFlipRotator)
    COM_INTERFACE_ENTRY(IWICBitmapSource)
    END_COM_MAP()

    STDMETHOD(Initialize)(IWICBitmapSource* source, WICBitmapTransformOptions options) override
    {
        if (!source)
            return E_INVALIDARG;
        m_source = source;
        m_options = options;
        // The size is taken once, here; the bounds checks and the mapping in SourcePoint both rest
        // on it, so a failure to get it is the result of Initialize.
        return source->GetSize(&m_width, &m_height);
    }

    // The size after the transform: a 4 x 3 source turned by 90 degrees answers 3 x 4, while flips
    // and a half turn leave it at 4 x 3.
    STDMETHOD(GetSize)(UINT* width, UINT* height) override
    {
        if (!width || !height)
            return E_INVALIDARG;
        *width = Turns() ? m_height : m_width;
        *height = Turns() ? m_width : m_height;
        return S_OK;
    }

    STDMETHOD(GetPixelFormat)(WICPixelFormatGUID* format) override { return m_source->GetPixelFormat(format); }
    STDMETHOD(GetResolution)(double* dpiX, double* dpiY) override
    {
        // A quarter turn exchanges the axes, so the source writes its horizontal value into dpiY
        // and its vertical one into dpiX.
        return Turns() ? m_source->GetResolution(dpiY, dpiX) : m_source->GetResolution(dpiX, dpiY);
    }
    STDMETHOD(CopyPalette)(IWICPalette* palette) override { return m_source->CopyPalette(palette); }

    // The rectangle is in output coordinates, after the transform; null asks for the whole output.
    STDMETHOD(CopyPixels)(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override
    {
        UINT width = 0;
        UINT height = 0;
        GetSize(&width, &height);
        const WICRect area = rect ? *rect : WICRect{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
        // The signs are tested first, so the casts to UINT below see no negative position or size.
        if (area.X < 0 || area.Y < 0 || area.Width < 0 || area.Height < 0 ||
            static_cast<UINT>(area.X + area.Width) > width || static_cast<UINT>(area.Y + area.Height) > height)
            return E_INVALIDARG;
        // An empty area ends here because the code further on subtracts 1 from width and height:
        // the UINT cast of Height - 1 would wrap, and the far corner would fall outside the area.
        if (area.Width == 0 || area.Height == 0)
            return S_OK;
        GUID format = {};
        HRESULT hr = m_source->GetPixelFormat(&format);
        WicPixelFormatInfo info;
        info.Classify(format);
        // Pixels are moved as whole bytes, so formats such as 1 or 4 bits per pixel are refused.
        // The SUCCEEDED test keeps the source's own error from being replaced by this one.
        if (SUCCEEDED(hr) && (info.bitsPerPixel == 0 || info.bitsPerPixel % 8 != 0))
            hr = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
        if (FAILED(hr))
            return hr;
        const UINT bytes = static_cast<UINT>(info.bitsPerPixel / 8);
        // The last row needs no padding: 10 x 2 pixels of 3 bytes with a stride of 32 need 32 + 30
        // = 62 bytes, not 64.
        if (stride < static_cast<UINT>(area.Width) * bytes ||
            bufferSize < stride * static_cast<UINT>(area.Height - 1) + static_cast<UINT>(area.Width) * bytes)
            return WINCODEC_ERR_INSUFFICIENTBUFFER;
        return CopyArea(area, bytes, stride, buffer);
    }

private:
    // True for the quarter turns, which exchange width and height. The low two bits of the options
    // hold the turn; the flips are separate bits above them.
    bool Turns() const
    {
        const int turn = m_options & 3;
        return turn == WICBitmapTransformRotate90 || turn == WICBitmapTransformRotate270;
    }

    // The source pixel of output pixel (x, y): the turn undone, then the flips.
    POINT SourcePoint(INT x, INT y) const
    {
        const INT w = static_cast<INT>(m_width);
        const INT h = static_cast<INT>(m_height);
        POINT p = {x, y};
        // With a 4 x 3 source and a turn of 90 degrees, output (0, 0) comes from source (0, 2),
        // the bottom left, and output (2, 0) from (0, 0): an output row is a source column read
        // upwards.
        switch (m_options & 3) {
        case WICBitmapTransformRotate90:
            p = {y, h - 1 - x};
            break;
        case WICBitmapTransformRotate180:
            p = {w - 1 - x, h - 1 - y};
            break;
        case WICBitmapTransformRotate270:
            p = {w - 1 - y, x};
            break;
        default:
            break;
        }
        // The flips act on source axes, after the turn is undone, so the whole transform is flip
        // first, then turn. In the 4 x 3 example, adding a horizontal flip moves output (0, 0)
        // from source (0, 2) to (3, 2).
        if (m_options & WICBitmapTransformFlipHorizontal)
            p.x = w - 1 - p.x;
        if (m_options & WICBitmapTransformFlipVertical)
            p.y = h - 1 - p.y;
        return p;
    }

    // The source rectangle the area's pixels come from, read in one call.
    HRESULT CopyArea(const WICRect& area, UINT bytes, UINT stride, BYTE* buffer)
    {
        // Turns and flips map a rectangle to a rectangle, so two opposite corners are enough to
        // find it; which of them ends up left or top depends on the options.
        const POINT a = SourcePoint(area.X, area.Y);
        const POINT b = SourcePoint(area.X + area.Width - 1, area.Y + area.Height - 1);
        // Both corners are inside the rectangle, hence the + 1. For a vertical flip of a source
        // 100 rows high, output rows 0 to 9 give the corners y = 99 and y = 90, so 10 rows from
        // row 90.
        const WICRect from = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x) + 1, std::abs(a.y - b.y) + 1};
        const UINT fromStride = static_cast<UINT>(from.Width) * bytes;
        std::vector<BYTE> pixels(static_cast<size_t>(fromStride) * static_cast<UINT>(from.Height));
        // Counted before the outcome is known, so a read that fails counts too.
        ++g_sourceReads;
        const HRESULT hr = m_source->CopyPixels(&from, fromStride, static_cast<UINT>(pixels.size()), pixels.data());
        if (FAILED(hr))
            return hr;
        // Walks the output in order and looks up each pixel in the block just read. In the flip
        // above, output row 0 maps to source row 99, which is row 9 of the block. The caller's
        // padding between rows is left untouched.
        for (INT row = 0; row < area.Height; ++row) {
            BYTE* out = buffer + static_cast<size_t>(stride) * static_cast<UINT>(row);
            for (INT col = 0; col < area.Width; ++col, out += bytes) {
                const POINT p = SourcePoint(area.X + col, area.Y + row);
                const size_t at = static_cast<size_t>(p.y - from.Y) * fromStride + static_cast<size_t>(p.x - from.X) * bytes;
                std::memcpy(out, &pixels[at], bytes);
            }
        }
        return S_OK;
    }

    ATL::CComPtr<IWICBitmapSource> m_source;
    WICBitmapTransformOptions m_options = WICBitmapTransformRotate0;
    UINT m_width = 0;
    UINT m_height = 0;
};

// The platform's factory, but for the flip/rotators it makes.
class CStandInFactory : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IWICImagingFactory
{
public:
    BEGIN_COM_MAP(CStandInFactory)
    COM_INTERFACE_ENTRY(IWICImagingFactory)
    END_COM_MAP()

    ATL::CComPtr<IWICImagingFactory> m_platform;

    STDMETHOD(CreateBitmapFlipRotator)(IWICBitmapFlipRotator** out) override
    {
        if (!out)
            return E_INVALIDARG;
        ATL::CComObject<CDocumentedFlipRotator>* rotator = nullptr;
        HRESULT hr = ATL::CComObject<CDocumentedFlipRotator>::CreateInstance(&rotator);
        if (FAILED(hr))
            return hr;
        // CreateInstance hands out an object with a reference count of 0; keeper takes the first
        // reference and Detach passes it to the caller.
        ATL::CComPtr<IWICBitmapFlipRotator> keeper(rotator);
        *out = keeper.Detach();
        return S_OK;
    }

    STDMETHOD(CreateDecoderFromFilename)(LPCWSTR name, const GUID* vendor, DWORD access, WICDecodeOptions options,
                                         IWICBitmapDecoder** out) override
    {
        return m_platform->CreateDecoderFromFilename(name, vendor, access, options, out);
    }
    STDMETHOD(CreateDecoderFromStream)(IStream* stream, const GUID* vendor, WICDecodeOptions options,
                                       IWICBitmapDecoder** out) override
    {
        return m_platform->CreateDecoderFromStream(stream, vendor, options, out);
    }
    STDMETHOD(CreateDecoderFromFileHandle)(ULONG_PTR file, const GUID* vendor, WICDecodeOptions options,
                                           IWICBitmapDecoder** out) override
    {
        return m_platform->CreateDecoderFromFileHandle(file, vendor, options, out);
    }
    STDMETHOD(CreateComponentInfo)(REFCLSID clsid, IWICComponentInfo** out) override
    {
        return m_platform->CreateComponentInfo(clsid, out);
    }
    STDMETHOD(CreateDecoder)(REFGUID container, const GUID* vendor, IWICBitmapDecoder** out) override
    {
        return m_platform->CreateDecoder(container, vendor, out);
    }
    STDMETHOD(CreateEncoder)(REFGUID container, const GUID* vendor, IWICBitmapEncoder** out) override
    {
        return m_platform->CreateEncoder(container, vendor, out);
    }
    STDMETHOD(CreatePalette)(IWICPalette** out) override { return m_platform->CreatePalette(out); }
    STDMETHOD(CreateFormatConverter)(IWICFormatConverter** out) override
    {
        return m_platform->CreateFormatConverter(out);
    }
    STDMETHOD(CreateBitmapScaler)(IWICBitmapScaler** out) override { return m_platform->CreateBitmapScaler(out); }
    STDMETHOD(CreateBitmapClipper)(IWICBitmapClipper** out) override { return m_platform->CreateBitmapClipper(out); }
    STDMETHOD(CreateStream)(IWICStream** out) override { return m_platform->CreateStream(out); }
    STDMETHOD(CreateColorContext)(IWICColorContext** out) override { return m_platform->CreateColorContext(out); }
    STDMETHOD(CreateColorTransformer)(IWICColorTransform** out) override
    {
        return m_platform->CreateColorTransformer(out);
    }
    STDMETHOD(CreateBitmap)(UINT width, UINT height, REFWICPixelFormatGUID format, WICBitmapCreateCacheOption option,
                            IWICBitmap** out) override
    {
        return m_platform->CreateBitmap(width, height, format, option, out);
    }
    // The source may be one of the rotators above; the platform then gets its pixels through
    // CopyPixels.
    STDMETHOD(CreateBitmapFromSource)(IWICBitmapSource* source, WICBitmapCreateCacheOption option,
                                      IWICBitmap** out) override
    {
        return m_platform->CreateBitmapFromSource(source, option, out);
    }
    STDMETHOD(CreateBitmapFromSourceRect)(IWICBitmapSource* source, UINT x, UINT y, UINT width, UINT height,
                                          IWICBitmap** out) override
    {
        return m_platform->CreateBitmapFromSourceRect(source, x, y, width, height, out);
    }
    STDMETHOD(CreateBitmapFromMemory)(UINT width, UINT height, REFWICPixelFormatGUID format, UINT stride, UINT size,
                                      BYTE* bits, IWICBitmap** out) override
    {
        return m_platform->CreateBitmapFromMemory(width, height, format, stride, size, bits, out);
    }
    STDMETHOD(CreateBitmapFromHBITMAP)(HBITMAP bitmap, HPALETTE palette, WICBitmapAlphaChannelOption options,
                                       IWICBitmap** out) override
    {
        return m_platform->CreateBitmapFromHBITMAP(bitmap, palette, options, out);
    }
    STDMETHOD(CreateBitmapFromHICON)(HICON icon, IWICBitmap** out) override
    {
        return m_platform->CreateBitmapFromHICON(icon, out);
    }
    STDMETHOD(CreateComponentEnumerator)(DWORD types, DWORD options, IEnumUnknown** out) override
    {
        return m_platform->CreateComponentEnumerator(types, options, out);
    }
    STDMETHOD(CreateFastMetadataEncoderFromDecoder)(IWICBitmapDecoder* decoder, IWICFastMetadataEncoder** out) override
    {
        return m_platform->CreateFastMetadataEncoderFromDecoder(decoder, out);
    }
    STDMETHOD(CreateFastMetadataEncoderFromFrameDecode)(IWICBitmapFrameDecode* frame,
                                                        IWICFastMetadataEncoder** out) override
    {
        return m_platform->CreateFastMetadataEncoderFromFrameDecode(frame, out);
    }
    STDMETHOD(CreateQueryWriter)(REFGUID format, const GUID* vendor, IWICMetadataQueryWriter** out) override
    {
        return m_platform->CreateQueryWriter(format, vendor, out);
    }
    STDMETHOD(CreateQueryWriterFromReader)(IWICMetadataQueryReader* reader, const GUID* vendor,
                                           IWICMetadataQueryWriter** out) override
    {
        return m_platform->CreateQueryWriterFromReader(reader, vendor, out);
    }
};

}  // namespace

CDocumentedFlipRotators::CDocumentedFlipRotators()
{
    ATL::CComObject<CStandInFactory>* factory = nullptr;
    const HRESULT hr = ATL::CComObject<CStandInFactory>::CreateInstance(&factory);
    if (FAILED(hr))
        ThrowComCreateError(hr, L"CStandInFactory");
    // Holds the new object, whose count starts at 0, until the end of the constructor.
    ATL::CComPtr<IWICImagingFactory> keeper(factory);
    factory->m_platform = wic::GetImagingFactory();
    m_previous = wic::ExchangeImagingFactory(keeper);
}

CDocumentedFlipRotators::~CDocumentedFlipRotators()
{
    // Each instance puts back the factory it found, so nested instances must end in the reverse
    // order of their creation.
    IWICImagingFactory* standIn = wic::ExchangeImagingFactory(m_previous);
    if (m_previous)
        m_previous->Release();
    if (standIn)
        standIn->Release();
}

// A running total for the process; to measure one operation, take the difference of two calls.
long CDocumentedFlipRotators::GetSourceReads()
{
    return g_sourceReads;
}
