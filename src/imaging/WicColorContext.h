#pragma once

#include "atl/AtlComPtr.h"
#include "imaging/Img.h"

#include <wincodec.h>

#include <memory>

namespace wic {

// New WIC colour contexts (53989 / 53990).
void CreateColorContextFromMemory(ATL::CComPtr<IWICColorContext>& out, const BYTE* bytes, UINT count);
void CreateColorContextFromExifColorSpace(ATL::CComPtr<IWICColorContext>& out, UINT exifColorSpace);

// The frame's first colour context, or null when it has none, its query
// fails, or it names an EXIF colour space other than 1 (sRGB) or 2 (Adobe
// RGB). Reports nothing once the context was created.
void GetFrameColorContext(ATL::CComPtr<IWICColorContext>& out, IWICBitmapFrameDecode* frame);

// The colour information of a WIC context as an image carries it (54021-54024).
std::shared_ptr<CColorContext> ReadColorContext(IWICColorContext* context);

}  // namespace wic
