/*
 * Presents three kinds of pixel storage to WIC as bitmap sources: a CImg, a raw buffer with its
 * own format and stride, and a DIB. The CImg and DIB sources describe their memory as StoredRows
 * and go through CopyStored, which checks the rectangle and the caller's buffer before CopyArea
 * moves any bytes. The raw source does its own checks and copies whole-byte pixels only. Nothing
 * is cached: each call reads the object's current members, so these must be set before WIC starts
 * asking.
 */
#include "imaging/WicSources.h"

#include "foundation/ErrorGuard.h"
#include "imaging/ComObjectCreate.h"
#include "imaging/WicFactory.h"
#include "imaging/WicPixelFormat.h"
#include "imaging/WicRect.h"

#include <cstring>

namespace wic {
namespace {

// Rows of stored pixels: the top picture row and the step to the next.
struct StoredRows
{
    // The first row of the picture as seen, which in a bottom-up DIB is the last one in memory.
    const BYTE* top;
    // Signed, so that rows stored bottom-up can be walked with a negative step.
    ptrdiff_t step;
    UINT width;  // pixels
    UINT bitsPerPixel;
};

// Copies the area of the stored rows, top row first. A 1-bit area that starts
// inside a byte is shifted so its first pixel lands in the top bit; bytes
// beyond a row's pixel data count as 0.
void CopyArea(const StoredRows& rows, const WICRect& area, UINT stride, BYTE* buffer)
{
    const size_t outBytes = static_cast<size_t>(RowBytes(area, rows.bitsPerPixel));
    // Bytes of a row that hold pixels, without stride padding: a 1-bit row 10 pixels wide has 2.
    const size_t rowDataBytes = (static_cast<size_t>(rows.width) * rows.bitsPerPixel + 7) / 8;
    // For a 1-bit area at X = 10, first is 1 and shift is 2, so output byte 0 takes the low 6 bits
    // of row byte 1 and the top 2 bits of row byte 2.
    const size_t first = static_cast<size_t>(area.X) * rows.bitsPerPixel / 8;
    const UINT shift = rows.bitsPerPixel == 1 ? area.X % 8 : 0;
    for (INT y = 0; y < area.Height; ++y, buffer += stride) {
        const BYTE* row = rows.top + rows.step * (area.Y + y);
        if (shift == 0) {
            const size_t available = first < rowDataBytes ? rowDataBytes - first : 0;
            // Limits the copy to real pixel data, and the memset below zeroes what is left of the
            // output row.
            const size_t copied = outBytes < available ? outBytes : available;
            std::memcpy(buffer, row + first, copied);
            std::memset(buffer + copied, 0, outBytes - copied);
            continue;
        }
        // The shifted loop also reads the byte after the current one, which for the last output
        // byte can lie past the row; it then counts as 0.
        auto byteAt = [&](size_t index) -> UINT { return index < rowDataBytes ? row[index] : 0; };
        for (size_t j = 0; j < outBytes; ++j)
            buffer[j] = static_cast<BYTE>((byteAt(first + j) << shift) | (byteAt(first + j + 1) >> (8 - shift)));
    }
}

HRESULT CopyStored(const StoredRows& rows, UINT height, const WICRect* rect, UINT stride, UINT bufferSize,
                   BYTE* buffer)
{
    // 1-bit rows may be read to the end of their last byte.
    const UINT widthLimit = rows.bitsPerPixel == 1 ? (rows.width + 7) / 8 * 8 : rows.width;
    WICRect area = {};
    // The order matters: ResolveRect replaces a null rectangle with the whole image, and
    // CheckBuffer needs that final area. CopyArea checks neither the rectangle nor the caller's
    // buffer, so it must not run when either step fails.
    HRESULT hr = ResolveRect(rect, rows.width, height, area, widthLimit);
    if (SUCCEEDED(hr))
        hr = CheckBuffer(area, rows.bitsPerPixel, stride, bufferSize, buffer);
    if (FAILED(hr))
        return hr;
    CopyArea(rows, area, stride, buffer);
    return S_OK;
}

}  // namespace

STDMETHODIMP CImgSourceBase::GetSize(UINT* width, UINT* height)
{
    if (!m_img)
        return E_POINTER;
    return ReportSize(width, height, static_cast<UINT>(m_img->m_w), static_cast<UINT>(m_img->m_h));
}

STDMETHODIMP CImgSourceBase::GetPixelFormat(WICPixelFormatGUID* format)
{
    if (!m_img)
        return E_POINTER;
    if (!format)
        return E_INVALIDARG;
    const int code = static_cast<int>(m_img->m_format);
    // The format code is checked before it is mapped to a GUID, so a value outside the enum's
    // range is refused.
    if (code < 0 || code >= kImgFormatCount)
        return E_NOTIMPL;
    *format = ImgFormatToPixelFormat(m_img->m_format);
    return S_OK;
}

STDMETHODIMP CImgSourceBase::GetResolution(double* dpiX, double* dpiY)
{
    if (!m_img)
        return E_POINTER;
    return ReportResolution(dpiX, dpiY, m_img->m_dpiX, m_img->m_dpiY);
}

STDMETHODIMP CImgSourceBase::CopyPalette(IWICPalette*)
{
    return WINCODEC_ERR_PALETTEUNAVAILABLE;
}

STDMETHODIMP CImgSourceBase::CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer)
{
    if (!m_img)
        return E_POINTER;
    const int bits = m_img->GetBitsPerPixel();
    if (bits == 0)
        return E_NOTIMPL;
    // The sign checks come first, because the casts below would turn a negative size into a huge
    // one. The stored bits must cover stride times height, as CopyArea does not know where the
    // image's memory ends.
    if (m_img->m_w < 0 || m_img->m_h < 0 ||
        m_img->m_bits.size() < static_cast<size_t>(m_img->GetStride()) * static_cast<UINT>(m_img->m_h))
        return E_FAIL;
    const StoredRows rows = {m_img->m_bits.data(), static_cast<ptrdiff_t>(m_img->GetStride()),
                             static_cast<UINT>(m_img->m_w), static_cast<UINT>(bits)};
    return CopyStored(rows, static_cast<UINT>(m_img->m_h), rect, stride, bufferSize, buffer);
}

STDMETHODIMP CRawSource::GetSize(UINT* width, UINT* height)
{
    return ReportSize(width, height, static_cast<UINT>(m_width), static_cast<UINT>(m_height));
}

STDMETHODIMP CRawSource::GetPixelFormat(WICPixelFormatGUID* format)
{
    if (!format)
        return E_INVALIDARG;
    *format = m_wicFormat;
    return S_OK;
}

STDMETHODIMP CRawSource::GetResolution(double* dpiX, double* dpiY)
{
    return ReportResolution(dpiX, dpiY, m_dpiX, m_dpiY);
}

STDMETHODIMP CRawSource::CopyPalette(IWICPalette* palette)
{
    if (!m_palette)
        return WINCODEC_ERR_PALETTEUNAVAILABLE;
    if (!palette)
        return E_INVALIDARG;
    return palette->InitializeFromPalette(m_palette);
}

STDMETHODIMP CRawSource::CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer)
{
    WICRect area = {0, 0, m_width, m_height};
    if (rect) {
        // An empty rectangle succeeds before the range check, wherever it lies.
        if (rect->Width == 0 || rect->Height == 0)
            return S_OK;
        if (rect->Y < 0 || rect->Height < 0 || rect->Y + rect->Height > m_height || rect->X < 0 ||
            rect->Width < 0 || rect->X + rect->Width > m_width)
            return E_INVALIDARG;
        area = *rect;
    }
    // Also catches an image without pixels when no rectangle is given. Past this point both sizes
    // are at least 1, so Height - 1 can't go below zero in the unsigned sums.
    if (area.Width <= 0 || area.Height <= 0)
        return S_OK;
    WicPixelFormatInfo info;
    info.Classify(m_wicFormat);
    // Formats under 8 bits per pixel and formats missing from the table both give 0 here, which
    // the check below turns into E_FAIL.
    const size_t pixelBytes = static_cast<size_t>(info.bitsPerPixel / 8);
    const size_t rowBytes = pixelBytes * area.Width;
    // The end of the last pixel wanted, not of its full stride, so the last row may lack padding.
    // With 3-byte pixels, stride 12 and an area at X 1, Y 2 of 2 x 3 pixels, this is 4 * 12 + 3 *
    // 3 = 57.
    const size_t needed = static_cast<size_t>(area.Y + area.Height - 1) * m_stride + pixelBytes * (area.X + area.Width);
    if (pixelBytes == 0 || !buffer || m_bits.size() < needed ||
        bufferSize < rowBytes + static_cast<size_t>(stride) * (area.Height - 1))
        return E_FAIL;
    const BYTE* from = m_bits.data() + pixelBytes * area.X + static_cast<size_t>(area.Y) * m_stride;
    for (INT y = 0; y < area.Height; ++y, from += m_stride, buffer += stride)
        std::memcpy(buffer, from, rowBytes);
    return S_OK;
}

STDMETHODIMP CDibSource::GetSize(UINT* width, UINT* height)
{
    if (!m_dib || !m_dib->GetHeader())
        return E_POINTER;
    const int w = m_dib->GetWidth();
    const int h = m_dib->GetHeight();
    // A top-down DIB has a negative height, but WIC expects plain sizes; the row direction is
    // dealt with by GetTopRow in CopyPixels.
    return ReportSize(width, height, static_cast<UINT>(w < 0 ? -w : w), static_cast<UINT>(h < 0 ? -h : h));
}

STDMETHODIMP CDibSource::GetPixelFormat(WICPixelFormatGUID* format)
{
    if (!m_dib || !m_dib->GetHeader())
        return E_POINTER;
    if (!format)
        return E_INVALIDARG;
    // Only the bit count is looked at. Depths without a case, such as 16, are reported as not
    // implemented.
    switch (m_dib->GetHeader()->biBitCount) {
    case 1:
        *format = GUID_WICPixelFormat1bppIndexed;
        return S_OK;
    case 4:
        *format = GUID_WICPixelFormat4bppIndexed;
        return S_OK;
    case 8:
        *format = GUID_WICPixelFormat8bppIndexed;
        return S_OK;
    case 24:
        *format = GUID_WICPixelFormat24bppBGR;
        return S_OK;
    case 32:
        *format = GUID_WICPixelFormat32bppBGRA;
        return S_OK;
    default:
        return E_NOTIMPL;
    }
}

STDMETHODIMP CDibSource::GetResolution(double* dpiX, double* dpiY)
{
    if (!m_dib || !m_dib->GetHeader())
        return E_POINTER;
    const BITMAPINFOHEADER* header = m_dib->GetHeader();
    // The header counts pixels per metre and an inch is 0.0254 metres: 3780 pixels per metre give
    // about 96 dpi.
    return ReportResolution(dpiX, dpiY, header->biXPelsPerMeter * 2.54 / 100, header->biYPelsPerMeter * 2.54 / 100);
}

STDMETHODIMP CDibSource::CopyPalette(IWICPalette* palette)
{
    if (!palette)
        return E_INVALIDARG;
    if (!m_dib || !m_dib->GetHeader())
        return E_POINTER;
    const UINT count = m_dib->GetColorCount();
    if (count == 0)
        return WINCODEC_ERR_PALETTEUNAVAILABLE;
    const RGBQUAD* table = m_dib->GetColorTable();
    std::vector<WICColor> colors(count);
    // WICColor is laid out as ARGB and the palette entry has no alpha of its own, so each colour
    // is made opaque: red 0x12, green 0x34, blue 0x56 becomes 0xFF123456.
    for (UINT i = 0; i < count; ++i)
        colors[i] = 0xFF000000u | (table[i].rgbRed << 16) | (table[i].rgbGreen << 8) | table[i].rgbBlue;
    return palette->InitializeCustom(colors.data(), count);
}

STDMETHODIMP CDibSource::CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer)
{
    if (!m_dib || !m_dib->GetHeader() || !m_dib->GetBits())
        return E_POINTER;
    const UINT bits = m_dib->GetHeader()->biBitCount;
    // CopyArea can shift 1-bit rows only. A 4-bit area must therefore start at a multiple of 8
    // pixels, which is sure to be a byte boundary.
    if (bits % 8 != 0 && bits != 1 && rect && rect->X % 8 != 0)
        return E_NOTIMPL;
    UINT width = 0;
    UINT height = 0;
    // The result can be ignored: the DIB and its header were checked above and both out-pointers
    // are valid.
    GetSize(&width, &height);
    ptrdiff_t step = 0;
    const BYTE* top = m_dib->GetTopRow(step);
    const StoredRows rows = {top, step, width, bits};
    return CopyStored(rows, height, rect, stride, bufferSize, buffer);
}

// Returns the new object as its concrete class, which gives access to members the interface lacks,
// while out receives the same object as an IWICBitmapSource.
ATL::CComObject<CRawSource>* CreateRawSource(ATL::CComPtr<IWICBitmapSource>& out)
{
    return CreateComObject<CRawSource>(out, L"wic::CRawSource", L"wic::CRawSource -> IWICBitmapSource");
}

ATL::CComObject<CDibSource>* CreateDibSource(ATL::CComPtr<IWICBitmapSource>& out)
{
    return CreateComObject<CDibSource>(out, L"wic::CDibSource", L"wic::CDibSource -> IWICBitmapSource");
}

}  // namespace wic
