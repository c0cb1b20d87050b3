/*
 * Implements two IWICFormatConverter classes on a common root. The first hands most work to WIC's
 * converter, but copies bytes itself between the two CMYK formats and goes through BGRA for a few
 * destinations WIC has refused. The second changes no bytes and only presents the source under
 * another pixel format. Initialize decides how a converter works, and the later size, format and
 * pixel calls follow that decision, so it has to come first. Both hold the source as a bare
 * pointer, which must stay valid while pixels are read.
 */
#include "imaging/WicFormatConverter.h"

#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"
#include "foundation/Exception.h"
#include "imaging/WicImagingFactory.h"
#include "imaging/WicRect.h"
#include "resources/strings/imaging.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace wic {
namespace {

using ATL::CComPtr;

// The parts of IWICFormatConverter both converters answer alike.
class CConverterRoot : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>,
                                     public IWICFormatConverter
{
public:
    BEGIN_COM_MAP(CConverterRoot)
    COM_INTERFACE_ENTRY(IWICFormatConverter)
    END_COM_MAP()

    STDMETHOD(CopyPalette)(IWICPalette*) override { return E_NOTIMPL; }
};

}  // namespace

namespace {

// Destinations that some WIC implementations refuse to convert into; we
// reach them through 32bppBGRA and a conversion of our own.
int OwnDestinationBits(const GUID& format)
{
    // Returns the bits per pixel of a destination that FromBgraRow can write, or 0 when there is
    // no conversion of our own.
    if (IsEqualGUID(format, GUID_WICPixelFormatBlackWhite))
        return 1;
    if (IsEqualGUID(format, GUID_WICPixelFormat32bppCMYK))
        return 32;
    if (IsEqualGUID(format, GUID_WICPixelFormat40bppCMYKAlpha))
        return 40;
    return 0;
}

// One row of BGRA pixels into black-and-white bits (first pixel in the top
// bit, white from mid grey up) or into CMYK with full black generation.
void FromBgraRow(const BYTE* bgra, INT width, int dstBits, BYTE* out)
{
    // The loop only sets bits for white pixels, so the row is cleared first. The size rounds up to
    // whole bytes: 9 pixels clear 2 bytes.
    if (dstBits == 1) {
        std::memset(out, 0, (static_cast<size_t>(width) + 7) / 8);
        for (INT x = 0; x < width; ++x, bgra += 4) {
            // Integer luma with weights that add up to 1000, so the result stays within 0 to 255.
            // Pure red gives 76 and turns black; pure green gives 149 and turns white.
            const UINT luma = (bgra[2] * 299u + bgra[1] * 587u + bgra[0] * 114u) / 1000u;
            // Pixel 10 lands in byte 1 with mask 0x80 >> 2 = 0x20.
            if (luma >= 128)
                out[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
        return;
    }
    const int dstBytes = dstBits / 8;
    for (INT x = 0; x < width; ++x, bgra += 4, out += dstBytes) {
        // Black is what the brightest channel lacks, and the other inks are scaled to the
        // remainder. Red 200, green 100, blue 50 gives k = 55 and rest = 200, hence C = 0, M = 127
        // and Y = 191. For pure black rest is 0; the test below then avoids a division by zero and
        // leaves only K at 255.
        const UINT k = 255u - std::max({bgra[0], bgra[1], bgra[2]});
        const UINT rest = 255u - k;
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<BYTE>(rest ? (rest - bgra[2 - c]) * 255u / rest : 0);
        out[3] = static_cast<BYTE>(k);
        if (dstBytes == 5)
            out[4] = bgra[3];
    }
}

}  // namespace

// Converter that picks one of three modes in Initialize. PLATFORM forwards to m_converter,
// COPY_CMYK reads m_source directly, and VIA_BGRA reads BGRA from m_converter and converts each
// row itself.
class CMyFormatConverterBase : public CConverterRoot
{
public:
    CMyFormatConverterBase()
    {
        // A constructor cannot return an HRESULT, so failure is thrown; CreateConverter catches it
        // and turns it back into an error code.
        const HRESULT hr = GetImagingFactory()->CreateFormatConverter(&m_converter);
        if (FAILED(hr))
            throw my::CException(IDS_WIC_FAILED_CREATE_FORMAT_CONVERTER, hr);
    }

    STDMETHOD(GetSize)(UINT* width, UINT* height) override
    {
        // In COPY_CMYK mode WIC's converter may have refused to initialise, so the size comes from
        // the values saved by Initialize. In VIA_BGRA mode it is initialised on the same source
        // and can answer.
        if (m_mode != Mode::COPY_CMYK)
            return m_converter->GetSize(width, height);
        return ReportSize(width, height, m_width, m_height);
    }

    STDMETHOD(GetPixelFormat)(WICPixelFormatGUID* format) override
    {
        // In VIA_BGRA mode m_converter would name BGRA, so the requested destination format is
        // reported instead.
        if (m_mode == Mode::PLATFORM)
            return m_converter->GetPixelFormat(format);
        if (!format)
            return E_INVALIDARG;
        *format = m_dstFormat;
        return S_OK;
    }

    STDMETHOD(GetResolution)(double* dpiX, double* dpiY) override
    {
        if (m_mode == Mode::COPY_CMYK)
            return m_source->GetResolution(dpiX, dpiY);
        return m_converter->GetResolution(dpiX, dpiY);
    }

    STDMETHOD(CopyPixels)(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override
    {
        if (m_mode == Mode::PLATFORM)
            return m_converter->CopyPixels(rect, stride, bufferSize, buffer);
        return CopyRows(rect, stride, bufferSize, buffer);
    }

    STDMETHOD(Initialize)(IWICBitmapSource* source, REFWICPixelFormatGUID dstFormat, WICBitmapDitherType dither,
                          IWICPalette* palette, double alphaThreshold, WICBitmapPaletteType paletteType) override
    {
        // Resets the mode first, so that a failed call does not leave an earlier copy mode active.
        m_mode = Mode::PLATFORM;
        if (!source)
            return E_INVALIDARG;
        GUID srcFormat = {};
        HRESULT hr = source->GetPixelFormat(&srcFormat);
        if (SUCCEEDED(hr))
            hr = source->GetSize(&m_width, &m_height);
        if (FAILED(hr))
            return hr;
        const bool toAlpha = IsEqualGUID(srcFormat, GUID_WICPixelFormat32bppCMYK) &&
                             IsEqualGUID(dstFormat, GUID_WICPixelFormat40bppCMYKAlpha);
        const bool fromAlpha = IsEqualGUID(srcFormat, GUID_WICPixelFormat40bppCMYKAlpha) &&
                               IsEqualGUID(dstFormat, GUID_WICPixelFormat32bppCMYK);
        // WIC gets the first try even for the CMYK pairs, but for those its result is ignored and
        // the byte copy is used regardless.
        hr = m_converter->Initialize(source, dstFormat, dither, palette, alphaThreshold, paletteType);
        m_dstFormat = dstFormat;
        if (toAlpha || fromAlpha) {
            // The byte copy needs nothing of WIC's converter, which refuses
            // these pairs on some platforms.
            m_srcBytes = toAlpha ? 4 : 5;
            // Adding alpha goes from 4 to 5 bytes per pixel with alpha at byte 4. Removing it goes
            // from 5 to 4, and index -1 means there is no alpha to write.
            m_dstBytes = toAlpha ? 5 : 4;
            m_alphaIndex = toAlpha ? 4 : -1;
            m_source = source;
            m_mode = Mode::COPY_CMYK;
            return S_OK;
        }
        m_dstBits = OwnDestinationBits(dstFormat);
        // Our own conversion is only a fallback: WIC's success stands, and its error is returned
        // when we cannot write the destination either.
        if (SUCCEEDED(hr) || m_dstBits == 0)
            return hr;
        // Second attempt on the same WIC converter, now with BGRA as its target. FromBgraRow does
        // the last step, so dithering, palette and threshold given by the caller play no part
        // here.
        hr = m_converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom);
        if (SUCCEEDED(hr))
            m_mode = Mode::VIA_BGRA;
        return hr;
    }

    // Gives WIC's answer alone, so a pair that Initialize handles by itself may still be reported
    // as not convertible.
    STDMETHOD(CanConvert)(REFWICPixelFormatGUID srcFormat, REFWICPixelFormatGUID dstFormat, BOOL* can) override
    {
        return m_converter->CanConvert(srcFormat, dstFormat, can);
    }

private:
    enum class Mode { PLATFORM, COPY_CMYK, VIA_BGRA };
    static constexpr int kChannels = 4;  // C, M, Y, K

    // Shared by both modes of our own: reads one source row at a time into a small buffer and
    // converts it into the caller's buffer. It stops at the first row that fails, with earlier
    // rows already written.
    HRESULT CopyRows(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer)
    {
        const bool copy = m_mode == Mode::COPY_CMYK;
        WICRect area = {};
        HRESULT hr = ResolveRect(rect, m_width, m_height, area);
        // The check uses destination bits per pixel, because buffer receives the converted rows.
        if (SUCCEEDED(hr))
            hr = CheckBuffer(area, copy ? m_dstBytes * 8 : m_dstBits, stride, bufferSize, buffer);
        if (FAILED(hr) || area.Width == 0 || area.Height == 0)
            return hr;
        // Source bytes per row, rounded up to a multiple of 4: three pixels of 5 bytes are 15
        // bytes and take 16.
        const UINT rowBytes = (static_cast<UINT>(area.Width) * (copy ? m_srcBytes : 4) + 3) & ~3u;
        std::vector<BYTE> row(rowBytes);
        for (INT y = 0; y < area.Height; ++y, buffer += stride) {
            // Reading starts at area.X, so the first requested pixel is always the first in the
            // row buffer. For 1-bit output it therefore lands in the top bit whatever X is.
            const WICRect line = {area.X, area.Y + y, area.Width, 1};
            hr = copy ? m_source->CopyPixels(&line, rowBytes, rowBytes, row.data())
                      : m_converter->CopyPixels(&line, rowBytes, rowBytes, row.data());
            if (FAILED(hr))
                return hr;
            if (copy)
                CopyCmykRow(row.data(), area.Width, buffer);
            else
                FromBgraRow(row.data(), area.Width, m_dstBits, buffer);
        }
        return S_OK;
    }

    void CopyCmykRow(const BYTE* row, INT width, BYTE* out) const
    {
        for (INT k = 0; k < width; ++k) {
            BYTE* pixel = out + static_cast<size_t>(k) * m_dstBytes;
            // Copies the four inks only. From a 5-byte pixel this drops the alpha; towards one,
            // byte 4 is then set to fully opaque.
            std::memcpy(pixel, row + static_cast<size_t>(k) * m_srcBytes, kChannels);
            if (m_alphaIndex >= 0)
                pixel[m_alphaIndex] = 255;
        }
    }

    CComPtr<IWICFormatConverter> m_converter;
    Mode m_mode = Mode::PLATFORM;
    IWICBitmapSource* m_source = nullptr;  // the caller keeps it alive
    UINT m_width = 0;
    UINT m_height = 0;
    int m_srcBytes = 0;
    int m_dstBytes = 0;
    int m_alphaIndex = -1;
    int m_dstBits = 0;
    GUID m_dstFormat = {};
};

class CMyFormatConverter : public ATL::CComObjectLocal<CMyFormatConverterBase>
{
};

// Presents the source's bytes under another format. The only arithmetic is on widths and
// horizontal positions, because eight 1-bit pixels count as one grey pixel.
class CFakeFormatConverterBase : public CConverterRoot
{
public:
    STDMETHOD(GetSize)(UINT* width, UINT* height) override
    {
        return ReportSize(width, height, m_width, m_height);
    }

    STDMETHOD(GetPixelFormat)(WICPixelFormatGUID* format) override
    {
        if (!format)
            return E_INVALIDARG;
        *format = m_dstFormat;
        return S_OK;
    }

    STDMETHOD(GetResolution)(double* dpiX, double* dpiY) override
    {
        return m_source ? m_source->GetResolution(dpiX, dpiY) : E_UNEXPECTED;
    }

    STDMETHOD(CopyPixels)(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override
    {
        if (!m_source)
            return E_UNEXPECTED;
        // A null rectangle means the whole image in both formats, so it needs no scaling.
        if (!rect)
            return m_source->CopyPixels(nullptr, stride, bufferSize, buffer);
        // Turns columns of the presented format back into source pixels. With m_xScale 8, X = 1
        // and Width = 2 ask for 16 source pixels from pixel 8 on, which are bytes 1 and 2 of the
        // row.
        const WICRect scaled = {rect->X * m_xScale, rect->Y, rect->Width * m_xScale, rect->Height};
        return m_source->CopyPixels(&scaled, stride, bufferSize, buffer);
    }

    STDMETHOD(Initialize)(IWICBitmapSource* source, REFWICPixelFormatGUID dstFormat, WICBitmapDitherType,
                          IWICPalette*, double, WICBitmapPaletteType) override
    {
        // Stored before the checks, so after a null source GetResolution and CopyPixels answer
        // E_UNEXPECTED.
        m_source = source;
        m_dstFormat = dstFormat;
        m_width = 0;
        m_height = 0;
        m_xScale = 1;
        if (!source)
            return E_INVALIDARG;
        GUID srcFormat = {};
        UINT width = 0;
        UINT height = 0;
        HRESULT hr = source->GetPixelFormat(&srcFormat);
        if (SUCCEEDED(hr))
            hr = source->GetSize(&width, &height);
        if (FAILED(hr))
            return hr;
        if (IsCmykAsBgra(srcFormat, dstFormat)) {
            m_width = width;
        } else if (IsBitsAsGray(srcFormat, dstFormat)) {
            m_xScale = 8;
            // Rounds up so that a partly used last byte still counts: 10 pixels become 2 grey
            // bytes.
            m_width = (width + 7) / 8;
        } else {
            return E_NOTIMPL;
        }
        m_height = height;
        return S_OK;
    }

    STDMETHOD(CanConvert)(REFWICPixelFormatGUID srcFormat, REFWICPixelFormatGUID dstFormat, BOOL* can) override
    {
        const bool accepted = IsCmykAsBgra(srcFormat, dstFormat) || IsBitsAsGray(srcFormat, dstFormat);
        if (can)
            *can = accepted;
        // The return code carries the answer too, so a caller may pass null for can.
        return accepted ? S_OK : E_NOTIMPL;
    }

private:
    static bool IsCmykAsBgra(const GUID& src, const GUID& dst)
    {
        return IsEqualGUID(src, GUID_WICPixelFormat32bppCMYK) && IsEqualGUID(dst, GUID_WICPixelFormat32bppBGRA);
    }
    static bool IsBitsAsGray(const GUID& src, const GUID& dst)
    {
        return IsEqualGUID(src, GUID_WICPixelFormatBlackWhite) && IsEqualGUID(dst, GUID_WICPixelFormat8bppGray);
    }

    IWICBitmapSource* m_source = nullptr;  // the caller keeps it alive
    UINT m_width = 0;
    UINT m_height = 0;
    INT m_xScale = 1;
    GUID m_dstFormat = {};
};

class CFakeFormatConverter : public ATL::CComObjectLocal<CFakeFormatConverterBase>
{
};

namespace {

// Shared factory for both converters. It clears out first and fills it only through
// QueryInterface, so out is null on each failure path.
template <class TConverter>
HRESULT CreateConverter(IWICFormatConverter** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    TConverter* object = nullptr;
    HRESULT hr = E_OUTOFMEMORY;
    try {
        hr = TConverter::template CreateInstance<TConverter>(&object);
    } catch (const my::CException&) {
        // A converter that cannot make WIC's converter counts as out of memory.
        return E_OUTOFMEMORY;
    }
    if (FAILED(hr))
        return hr;
    // This reference belongs to the function. After QueryInterface succeeds the caller holds its
    // own; if it fails, the Release gives up the object.
    object->AddRef();
    hr = object->QueryInterface(IID_IWICFormatConverter, reinterpret_cast<void**>(out));
    object->Release();
    return hr;
}

}  // namespace

HRESULT CreateMyFormatConverter(IWICFormatConverter** out)
{
    return CreateConverter<CMyFormatConverter>(out);
}

HRESULT CreateFakeFormatConverter(IWICFormatConverter** out)
{
    return CreateConverter<CFakeFormatConverter>(out);
}

}  // namespace wic
