#pragma once

#include "atl/AtlComPtr.h"
#include "imaging/Img.h"

#include <wincodec.h>

#include <memory>

namespace wic {

// New WIC colour contexts (IDS_WIC_FAILED_CREATE_COLOR_CONTEXT /
// IDS_WIC_FAILED_INITIALIZE_COLOR_CONTEXT).
void CreateColorContextFromMemory(ATL::CComPtr<IWICColorContext>& out, const BYTE* bytes, UINT count);
void CreateColorContextFromExifColorSpace(ATL::CComPtr<IWICColorContext>& out, UINT exifColorSpace);

// The frame's first colour context, or null when it has none, its query
// fails, or it names an EXIF colour space other than 1 (sRGB) or 2 (Adobe
// RGB). Reports nothing once the context was created.
void GetFrameColorContext(ATL::CComPtr<IWICColorContext>& out, IWICBitmapFrameDecode* frame);

// The colour information of a WIC context as an image carries it
// (IDS_WIC_FAILED_GET_COLOR_CONTEXT_TYPE-IDS_WIC_UNKNOWN_COLOR_CONTEXT_TYPE).
std::shared_ptr<CColorContext> ReadColorContext(IWICColorContext* context);

}  // namespace wic
