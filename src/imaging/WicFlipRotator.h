#pragma once

#include <wincodec.h>

namespace wic {

// A flip/rotator that asks the platform's first and, when that refuses the
// transform (E_NOTIMPL: some WIC implementations only flip vertically), does
// it itself. Flips apply before the clockwise rotation, as in WIC.
HRESULT CreateFlipRotateSource(IWICBitmapSource* source, IWICBitmapFlipRotator* platform,
                               WICBitmapTransformOptions options, IWICBitmapSource** out);

}  // namespace wic
