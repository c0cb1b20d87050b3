/*
 * Reads sizes and palettes from WIC sources and turns failing HRESULTs into my::CException. The
 * two palette tests build on GetPaletteColors, which copies the colours out anew on each call.
 */
#include "imaging/WicFrame.h"

#include "foundation/Exception.h"
#include "imaging/WicFactory.h"
#include "resources/strings/imaging.h"

#include <algorithm>

namespace wic {

void GetSourceSize(IWICBitmapSource* source, int& width, int& height)
{
    UINT w = 0;
    UINT h = 0;
    HRESULT hr = source ? source->GetSize(&w, &h) : E_POINTER;
    // WIC reports unsigned sizes while callers use int, so 0x80000000 and above would turn
    // negative and is refused.
    if (SUCCEEDED(hr) && (static_cast<int>(w) < 0 || static_cast<int>(h) < 0))
        hr = E_NOTIMPL;
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_GET_IMAGE_SIZE, hr);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

void CopySourcePalette(IWICBitmapSource* source, ATL::CComPtr<IWICPalette>& palette)
{
    HRESULT hr = GetImagingFactory()->CreatePalette(&palette);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_CREATE_PALETTE, hr);
    hr = source->CopyPalette(palette);
    if (FAILED(hr)) {
        // Leaves the caller with null instead of a palette that was never filled.
        palette.Release();
        throw my::CException(IDS_WIC_FAILED_GET_PALETTE, hr);
    }
}

void GetPaletteColors(IWICPalette* palette, std::vector<WICColor>& colors)
{
    UINT count = 0;
    HRESULT hr = palette->GetColorCount(&count);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_GET_PALETTE_COLOR_COUNT, hr);
    // An empty palette is a valid result: the vector ends up empty and no colours are requested.
    colors.assign(count, 0);
    if (count == 0)
        return;
    UINT actual = 0;
    hr = palette->GetColors(count, colors.data(), &actual);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_GET_PALETTE_COLORS, hr);
    // Trims entries that WIC did not fill; min keeps a larger reported number from growing the
    // vector.
    colors.resize(std::min(count, actual));
}

bool PaletteHasAlpha(IWICPalette* palette)
{
    BOOL hasAlpha = FALSE;
    const HRESULT hr = palette->HasAlpha(&hasAlpha);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_GET_PALETTE_ALPHA, hr);
    if (!hasAlpha)
        return false;
    std::vector<WICColor> colors;
    GetPaletteColors(palette, colors);
    // The top byte of a colour is its alpha, so 0x80FF0000 counts as transparent and 0xFFFF0000
    // does not.
    return std::any_of(colors.begin(), colors.end(), [](WICColor c) { return (c >> 24) != 0xFF; });
}

bool GetPaletteColor(IWICPalette* palette, int index, WICColor& color)
{
    // Set before the checks, so color is 0 whenever the result is false.
    color = 0;
    if (index < 0)
        return false;
    std::vector<WICColor> colors;
    GetPaletteColors(palette, colors);
    if (static_cast<size_t>(index) >= colors.size())
        return false;
    color = colors[index];
    return true;
}

}  // namespace wic
