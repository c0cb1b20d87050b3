#pragma once

#include "atl/AtlComPtr.h"

#include <wincodec.h>

#include <vector>

// Small functions on decoded frames and their palettes (all throw
// my::CException with the failing HRESULT).
namespace wic {

// The source's size (53980; a negative size counts as E_NOTIMPL).
void GetSourceSize(IWICBitmapSource* source, int& width, int& height);

// A new palette holding the source's palette (53969 / 53970).
void CopySourcePalette(IWICBitmapSource* source, ATL::CComPtr<IWICPalette>& palette);

// The palette's colours as 0xAARRGGBB (53973 / 53974).
void GetPaletteColors(IWICPalette* palette, std::vector<WICColor>& colors);

// True only when WIC says so and some colour is not fully opaque (53972).
bool PaletteHasAlpha(IWICPalette* palette);

// The colour at index; false and 0 for an index outside the palette.
bool GetPaletteColor(IWICPalette* palette, int index, WICColor& color);

}  // namespace wic
