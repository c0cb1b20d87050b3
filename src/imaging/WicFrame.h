#pragma once

#include "atl/AtlComPtr.h"

#include <wincodec.h>

#include <vector>

// Small functions on decoded frames and their palettes (all throw
// my::CException with the failing HRESULT).
namespace wic {

// The source's size (IDS_WIC_FAILED_GET_IMAGE_SIZE; a negative size counts as
// E_NOTIMPL).
void GetSourceSize(IWICBitmapSource* source, int& width, int& height);

// A new palette holding the source's palette (IDS_WIC_FAILED_CREATE_PALETTE /
// IDS_WIC_FAILED_GET_PALETTE).
void CopySourcePalette(IWICBitmapSource* source, ATL::CComPtr<IWICPalette>& palette);

// The palette's colours as 0xAARRGGBB (IDS_WIC_FAILED_GET_PALETTE_COLOR_COUNT
// / IDS_WIC_FAILED_GET_PALETTE_COLORS).
void GetPaletteColors(IWICPalette* palette, std::vector<WICColor>& colors);

// True only when WIC says so and some colour is not fully opaque
// (IDS_WIC_FAILED_GET_PALETTE_ALPHA).
bool PaletteHasAlpha(IWICPalette* palette);

// The colour at index; false and 0 for an index outside the palette.
bool GetPaletteColor(IWICPalette* palette, int index, WICColor& color);

}  // namespace wic
