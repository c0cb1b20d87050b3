#pragma once

#include "atl/AtlComPtr.h"
#include "imaging/Img.h"

#include <wincodec.h>

// The source context when it holds one, else a new context of the format's
// standard profile (RGB or CMYK); IDS_ICM_FAILED_GET_DEFAULT_COLOR_PROFILE for
// the grey formats or when no standard profile is installed.
IWICColorContext* GetSourceOrDefaultColorContext(IWICColorContext* sourceContext, ImgFormat format,
                                                 ATL::CComPtr<IWICColorContext>& holder);

namespace wic {

// Copies bytes s0..s1 of every source pixel to bytes d0..d1 of the same image
// pixel; the sizes must match and both formats be whole bytes
// (IDS_WIC_FAILED_COPY_COLOR_CHANNELS).
void CopyChannels(IWICBitmapSource* source, int s0, int s1, CImg& img, int d0, int d1);

}  // namespace wic
