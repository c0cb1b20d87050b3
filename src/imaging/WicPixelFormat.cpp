/*
 * Classifies WIC pixel formats by looking their GUIDs up in a fixed table, and converts text
 * variants to std::wstring. GetWicPixelFormatInfo asks a source for its format and has Classify
 * fill in colour class, alpha and bit depth, on which callers base their choice of output format
 * and their byte arithmetic. The text conversion comes in two forms, one returning an HRESULT and
 * one built on it that throws. The table is constant, so lookups share no changing state.
 */
#include "imaging/WicPixelFormat.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/imaging.h"

#include <iterator>

namespace {

// One known format and its facts. To support another format, add a row; one without a row is
// reported as UNKNOWN with 0 bits.
struct PixelFormatRow
{
    // Points at the SDK's GUID constant; the lookup compares the GUIDs' contents, not the
    // addresses.
    const GUID* format;
    // UNKNOWN in a row means that the channels have no known colour meaning. Such a row still
    // supplies alpha and bit depth, so UNKNOWN alone does not show that a format is outside the
    // table; 0 bits does.
    PixelColorClass colorClass;
    bool hasAlpha;
    // The size of a whole pixel in memory, with alpha and padding counted: 32bppBGR has 32 bits
    // although it has no alpha, and 40bppCMYKAlpha is 32 bits of colour plus 8 of alpha.
    int bitsPerPixel;
};

using PCC = PixelColorClass;

// 64bppRGBAHalf and 128bppRGBAFloat are classed without alpha, as the decoders
// that produce them have always been treated.
const PixelFormatRow kRows[] = {
    {&GUID_WICPixelFormat1bppIndexed, PCC::INDEXED, false, 1},
    {&GUID_WICPixelFormat2bppIndexed, PCC::INDEXED, false, 2},
    {&GUID_WICPixelFormat4bppIndexed, PCC::INDEXED, false, 4},
    {&GUID_WICPixelFormat8bppIndexed, PCC::INDEXED, false, 8},
    {&GUID_WICPixelFormatBlackWhite, PCC::GRAY, false, 1},
    {&GUID_WICPixelFormat2bppGray, PCC::GRAY, false, 2},
    {&GUID_WICPixelFormat4bppGray, PCC::GRAY, false, 4},
    {&GUID_WICPixelFormat8bppGray, PCC::GRAY, false, 8},
    {&GUID_WICPixelFormat16bppGray, PCC::GRAY, false, 16},
    {&GUID_WICPixelFormat16bppGrayFixedPoint, PCC::GRAY, false, 16},
    {&GUID_WICPixelFormat16bppGrayHalf, PCC::GRAY, false, 16},
    {&GUID_WICPixelFormat32bppGrayFloat, PCC::GRAY, false, 32},
    {&GUID_WICPixelFormat32bppGrayFixedPoint, PCC::GRAY, false, 32},
    {&GUID_WICPixelFormat16bppBGR555, PCC::RGB, false, 16},
    {&GUID_WICPixelFormat16bppBGR565, PCC::RGB, false, 16},
    {&GUID_WICPixelFormat24bppBGR, PCC::RGB, false, 24},
    {&GUID_WICPixelFormat24bppRGB, PCC::RGB, false, 24},
    {&GUID_WICPixelFormat32bppBGR, PCC::RGB, false, 32},
    {&GUID_WICPixelFormat32bppBGR101010, PCC::RGB, false, 32},
    {&GUID_WICPixelFormat32bppRGBE, PCC::RGB, false, 32},
    {&GUID_WICPixelFormat48bppRGB, PCC::RGB, false, 48},
    {&GUID_WICPixelFormat48bppRGBFixedPoint, PCC::RGB, false, 48},
    {&GUID_WICPixelFormat48bppRGBHalf, PCC::RGB, false, 48},
    {&GUID_WICPixelFormat64bppRGBFixedPoint, PCC::RGB, false, 64},
    {&GUID_WICPixelFormat64bppRGBHalf, PCC::RGB, false, 64},
    {&GUID_WICPixelFormat64bppRGBAHalf, PCC::RGB, false, 64},
    {&GUID_WICPixelFormat96bppRGBFixedPoint, PCC::RGB, false, 96},
    {&GUID_WICPixelFormat128bppRGBFloat, PCC::RGB, false, 128},
    {&GUID_WICPixelFormat128bppRGBAFloat, PCC::RGB, false, 128},
    {&GUID_WICPixelFormat128bppRGBFixedPoint, PCC::RGB, false, 128},
    {&GUID_WICPixelFormat32bppBGRA, PCC::RGB, true, 32},
    {&GUID_WICPixelFormat32bppPBGRA, PCC::RGB, true, 32},
    {&GUID_WICPixelFormat64bppRGBA, PCC::RGB, true, 64},
    {&GUID_WICPixelFormat64bppPRGBA, PCC::RGB, true, 64},
    {&GUID_WICPixelFormat64bppRGBAFixedPoint, PCC::RGB, true, 64},
    {&GUID_WICPixelFormat128bppPRGBAFloat, PCC::RGB, true, 128},
    {&GUID_WICPixelFormat128bppRGBAFixedPoint, PCC::RGB, true, 128},
    {&GUID_WICPixelFormat32bppCMYK, PCC::CMYK, false, 32},
    {&GUID_WICPixelFormat64bppCMYK, PCC::CMYK, false, 64},
    {&GUID_WICPixelFormat40bppCMYKAlpha, PCC::CMYK, true, 40},
    {&GUID_WICPixelFormat80bppCMYKAlpha, PCC::CMYK, true, 80},
    {&GUID_WICPixelFormat24bpp3Channels, PCC::UNKNOWN, false, 24},
    {&GUID_WICPixelFormat32bpp4Channels, PCC::UNKNOWN, false, 32},
    {&GUID_WICPixelFormat40bpp5Channels, PCC::UNKNOWN, false, 40},
    {&GUID_WICPixelFormat48bpp6Channels, PCC::UNKNOWN, false, 48},
    {&GUID_WICPixelFormat56bpp7Channels, PCC::UNKNOWN, false, 56},
    {&GUID_WICPixelFormat64bpp8Channels, PCC::UNKNOWN, false, 64},
    {&GUID_WICPixelFormat48bpp3Channels, PCC::UNKNOWN, false, 48},
    {&GUID_WICPixelFormat64bpp4Channels, PCC::UNKNOWN, false, 64},
    {&GUID_WICPixelFormat80bpp5Channels, PCC::UNKNOWN, false, 80},
    {&GUID_WICPixelFormat96bpp6Channels, PCC::UNKNOWN, false, 96},
    {&GUID_WICPixelFormat112bpp7Channels, PCC::UNKNOWN, false, 112},
    {&GUID_WICPixelFormat128bpp8Channels, PCC::UNKNOWN, false, 128},
    {&GUID_WICPixelFormat32bpp3ChannelsAlpha, PCC::UNKNOWN, true, 32},
    {&GUID_WICPixelFormat40bpp4ChannelsAlpha, PCC::UNKNOWN, true, 40},
    {&GUID_WICPixelFormat48bpp5ChannelsAlpha, PCC::UNKNOWN, true, 48},
    {&GUID_WICPixelFormat56bpp6ChannelsAlpha, PCC::UNKNOWN, true, 56},
    {&GUID_WICPixelFormat64bpp7ChannelsAlpha, PCC::UNKNOWN, true, 64},
    {&GUID_WICPixelFormat72bpp8ChannelsAlpha, PCC::UNKNOWN, true, 72},
    {&GUID_WICPixelFormat64bpp3ChannelsAlpha, PCC::UNKNOWN, true, 64},
    {&GUID_WICPixelFormat80bpp4ChannelsAlpha, PCC::UNKNOWN, true, 80},
    {&GUID_WICPixelFormat96bpp5ChannelsAlpha, PCC::UNKNOWN, true, 96},
    {&GUID_WICPixelFormat112bpp6ChannelsAlpha, PCC::UNKNOWN, true, 112},
    {&GUID_WICPixelFormat128bpp7ChannelsAlpha, PCC::UNKNOWN, true, 128},
    {&GUID_WICPixelFormat144bpp8ChannelsAlpha, PCC::UNKNOWN, true, 144},
};

}  // namespace

void WicPixelFormatInfo::Classify(const GUID& pixelFormat)
{
    // Everything is reset before the search, so an object used a second time keeps nothing from
    // the earlier format. The GUID itself is stored even when no row matches.
    format = pixelFormat;
    hasAlpha = false;
    colorClass = PixelColorClass::UNKNOWN;
    bitsPerPixel = 0;
    for (const PixelFormatRow& row : kRows) {
        // The first matching row ends the search, so a second row for the same GUID would have no
        // effect.
        if (IsEqualGUID(*row.format, pixelFormat)) {
            hasAlpha = row.hasAlpha;
            colorClass = row.colorClass;
            bitsPerPixel = row.bitsPerPixel;
            return;
        }
    }
}

WicPixelFormatInfo GetWicPixelFormatInfo(IWICBitmapSource* source)
{
    GUID format = {};
    // A null source takes the same path as a failing one and raises the same exception, with
    // E_POINTER as its code. A format that is merely unlisted does not throw here; the caller has
    // to look at colorClass.
    const HRESULT hr = source ? source->GetPixelFormat(&format) : E_POINTER;
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_GET_PIXEL_FORMAT, hr);
    WicPixelFormatInfo info;
    info.Classify(format);
    return info;
}

HRESULT TryPropVariantToWString(const PROPVARIANT& value, std::wstring& out)
{
    // An empty variant counts as an empty text, not as a failure, and clears whatever out held.
    if (value.vt == VT_EMPTY) {
        out.clear();
        return S_OK;
    }
    if (value.vt != VT_BSTR)
        return E_FAIL;
    // A BSTR carries its length in bytes, which may be odd when it holds binary data; half a
    // character can't be converted, so that fails. A null BSTR is a valid empty string and gives
    // 0.
    const UINT bytes = value.bstrVal ? ::SysStringByteLen(value.bstrVal) : 0;
    if (bytes % 2 != 0)
        return E_FAIL;
    // The explicit length keeps null characters inside the text, where a plain assignment would
    // stop at the first: 10 bytes always give 5 characters. The literal only supplies a valid
    // pointer for the null BSTR.
    out.assign(value.bstrVal ? value.bstrVal : L"", bytes / 2);
    return S_OK;
}

std::wstring PropVariantToWString(const PROPVARIANT& value)
{
    std::wstring text;
    // The exception names the variant's type number and the wanted type, so a VT_I4 value is
    // reported with 3.
    if (FAILED(TryPropVariantToWString(value, text)))
        throw my::CException(IDS_FAILED_CONVERT_VARIANT_DATA, E_FAIL, ToDecString(value.vt), L"std::wstring");
    return text;
}
