#pragma once

#include "atl/AtlComPtr.h"
#include "imaging/Img.h"
#include "imaging/WicImagingFactory.h"

#include <icm.h>
#include <wincodec.h>

// The colour-management header names its own CreateColorTransform by macro;
// ours is a WIC stage, and both must see one name.
#undef CreateColorTransform

namespace wic {

// The WIC pixel format of an image format (IDS_UNSUPPORTED_IMAGE_FORMAT for an
// unknown code), and back (-1 as ImgFormat for any other GUID).
const GUID& ImgFormatToPixelFormat(ImgFormat format);
ImgFormat PixelFormatToImgFormat(const GUID& pixelFormat);

// Alpha byte of a format, -1 for none.
int GetImgFormatAlphaIndex(ImgFormat format);

// Colours of an indexed WIC format (2, 4, 16, 256), 0 for any other.
UINT GetIndexedColorCount(const GUID& pixelFormat);

// Stage functions: each puts one WIC object in front of source, keeps it in
// owner and returns the source to read from next.

// The source itself when it already has the format's pixel format, else our
// converter (IDS_WIC_FAILED_CREATE_FORMAT_CONVERTER /
// IDS_WIC_FAILED_INITIALIZE_FORMAT_CONVERTER).
IWICBitmapSource* ConvertToImgFormat(IWICBitmapSource* source, const GUID& sourceFormat, ImgFormat format,
                                     ATL::CComPtr<IWICBitmapSource>& owner);
// A colour transform from one context to the other into the format's pixel
// format (IDS_WIC_FAILED_CREATE_COLOR_TRANSFORM /
// IDS_WIC_FAILED_INITIALIZE_COLOR_TRANSFORM).
IWICBitmapSource* CreateColorTransform(IWICBitmapSource* source, IWICColorContext* sourceContext,
                                       IWICColorContext* targetContext, ImgFormat format,
                                       ATL::CComPtr<IWICBitmapSource>& owner);
// Options 0 return the source; else a flip/rotator
// (IDS_WIC_FAILED_CREATE_FLIP_ROTATOR /
// IDS_WIC_FAILED_INITIALIZE_FLIP_ROTATOR).
IWICBitmapSource* FlipRotate(IWICBitmapSource* source, WICBitmapTransformOptions options,
                             ATL::CComPtr<IWICBitmapSource>& owner);
IWICBitmapSource* Scale(IWICBitmapSource* source, UINT width, UINT height, WICBitmapInterpolationMode mode,
                        ATL::CComPtr<IWICBitmapSource>& owner);

}  // namespace wic
